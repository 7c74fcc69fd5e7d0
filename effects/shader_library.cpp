#include "effects/shader_library.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "shaders/shader_resources.h"

namespace quillet {

ShaderLibrary ShaderLibrary::standard()
{
    loadShaderResources();
    ShaderLibrary library;
    QDirIterator files(QStringLiteral(":/shaders"), {QStringLiteral("*.vert"), QStringLiteral("*.frag")}, QDir::Files);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const Stage stage = info.suffix() == QLatin1String("vert") ? Stage::vertex : Stage::fragment;
        library.add(info.completeBaseName().toStdString(), stage, file.readAll());
    }
    return library;
}

void ShaderLibrary::add(std::string name, Stage stage, QByteArray source)
{
    functions_.insert_or_assign(std::move(name), Function {stage, std::move(source)});
}

const ShaderLibrary::Function* ShaderLibrary::find(std::string_view name) const
{
    const auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShaderLibrary::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, function] : functions_)
        out.push_back(name);
    return out;
}

} // namespace quillet
