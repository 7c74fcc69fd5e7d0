// Starts and stops the program's services around the event loop.
#pragma once

namespace quillet {

class ApplicationDelegate {
public:
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
};

} // namespace quillet
