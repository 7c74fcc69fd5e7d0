/*
 * Keeps GLSL sources in two maps, one for stage functions and one for snippets, and joins them
 * into the text a compiler takes. The resource walk in standard() fills both maps through the same
 * two add methods that outside callers use. Include lines stay unresolved in the stored text and
 * are expanded on every compiledSource() call, so a snippet may be added or replaced after the
 * functions that name it.
 */
#include "effects/shader_library.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <set>

#include "shaders/shader_resources.h"

namespace quillet {

namespace {

// The snippet a line names, or empty when it is no include line.
QByteArray includedName(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith("#include"))
        return {};
    // `#include "a.glsl"` yields a.glsl. A line with a single quote has close equal to open and
    // yields nothing, and an empty pair of quotes also counts as no include.
    const qsizetype open = trimmed.indexOf('"');
    const qsizetype close = trimmed.lastIndexOf('"');
    if (open < 0 || close <= open)
        return {};
    return trimmed.mid(open + 1, close - open - 1);
}

} // namespace

ShaderLibrary ShaderLibrary::standard()
{
    loadShaderResources();
    ShaderLibrary library;
    QDirIterator files(QStringLiteral(":/shaders"),
        {QStringLiteral("*.vert"), QStringLiteral("*.frag"), QStringLiteral("*.geom"), QStringLiteral("*.glsl")},
        QDir::Files);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString suffix = info.suffix();
        if (suffix == QLatin1String("glsl")) {
            // Snippets keep their ending in the key because include lines spell it out; functions
            // below lose theirs at the last dot, so "a.b.frag" is stored as "a.b".
            library.addSnippet(info.fileName().toStdString(), file.readAll());
            continue;
        }
        // The name filters above leave "frag" as the one suffix that can reach the last branch.
        const Stage stage = suffix == QLatin1String("vert") ? Stage::vertex
            : suffix == QLatin1String("geom")               ? Stage::geometry
                                                            : Stage::fragment;
        library.add(info.completeBaseName().toStdString(), stage, file.readAll());
    }
    return library;
}

// The stage is not part of the key, so a vertex and a fragment function of one name would replace
// each other.
void ShaderLibrary::add(std::string name, Stage stage, QByteArray source)
{
    functions_.insert_or_assign(std::move(name), Function {stage, std::move(source)});
}

void ShaderLibrary::addSnippet(std::string name, QByteArray source)
{
    snippets_.insert_or_assign(std::move(name), std::move(source));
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

std::vector<std::string> ShaderLibrary::snippetNames() const
{
    std::vector<std::string> out;
    for (const auto& [name, source] : snippets_)
        out.push_back(name);
    return out;
}

// An unknown function name gives an empty source, not an error; the error is kept for a missing
// snippet.
Expected<QByteArray, std::string> ShaderLibrary::compiledSource(std::string_view name) const
{
    const Function* function = find(name);
    if (!function)
        return QByteArray();
    QList<QByteArray> lines = function->source.split('\n');

    // Snippets in the order they are first named, each after the ones it
    // names itself.
    QByteArray helpers;
    // A name goes in before its snippet is read, so snippets that include each other end the
    // recursion instead of looping.
    std::set<QByteArray> taken;
    std::string missing;
    auto take = [&](auto& self, const QByteArray& snippet) -> void {
        if (!missing.empty() || !taken.insert(snippet).second)
            return;
        const auto it = snippets_.find(std::string_view(snippet.constData(), std::size_t(snippet.size())));
        if (it == snippets_.end()) {
            missing = snippet.toStdString();
            return;
        }
        QByteArray body;
        for (const QByteArray& line : it->second.split('\n')) {
            const QByteArray inner = includedName(line);
            if (inner.isEmpty())
                body += line + '\n';
            else
                self(self, inner);
        }
        // Appended only after the nested calls have added theirs: if a names b, helpers holds b
        // and then a, and b is declared before its use.
        helpers += body;
    };
    qsizetype versionLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (versionLine < 0 && lines[i].trimmed().startsWith("#version"))
            versionLine = i;
        const QByteArray snippet = includedName(lines[i]);
        if (snippet.isEmpty())
            continue;
        take(take, snippet);
        lines[i].clear(); // keeps the line numbers
    }
    if (!missing.empty())
        return unexpected(missing);
    if (helpers.isEmpty())
        return function->source;

    QByteArray out;
    for (qsizetype i = 0; i <= versionLine; ++i)
        out += lines[i] + '\n';
    out += helpers;
    out += "#line " + QByteArray::number(versionLine + 2) + '\n';
    for (qsizetype i = versionLine + 1; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size())
            out += '\n';
    }
    return out;
}

} // namespace quillet
