// The shader sources live in a static library's resources, which the linker
// would drop unless something asks for them.
#pragma once

namespace quillet {

// Registers ":/shaders"; cheap to call again.
void loadShaderResources();

} // namespace quillet
