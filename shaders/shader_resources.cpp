#include "shaders/shader_resources.h"

#include <QtCore/qglobal.h>
#include <QDir>

#include <mutex>

// Q_INIT_RESOURCE declares its function in the scope it is used in, so it
// cannot sit inside our namespace.
static void registerShaders() { Q_INIT_RESOURCE(shaders); }

namespace quillet {

void loadShaderResources()
{
    static std::once_flag once;
    std::call_once(once, registerShaders);
}

} // namespace quillet
