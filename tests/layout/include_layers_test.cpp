// Reads every source file's quoted includes and checks the house's layers:
// a folder includes only folders drawn below it, features never include the
// Linux backends, and no two types include each other round a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lower numbers sit lower. Folders in one band may not include each other.
const std::map<std::string, int>& bands()
{
    static const std::map<std::string, int> table = {
        {"core", 0},
        {"platform", 1},
        {"platform/linux", 2}, {"platform/fake", 2},
        {"preferences", 3}, {"timer", 3}, {"telemetry", 3}, {"updates", 3},
        {"notch", 4}, {"signals", 4},
        {"effects", 5},
        {"cover", 6}, {"previews", 6},
        {"settings", 7}, {"intro", 7},
        {"app", 8},
        {"main.cpp", 9},
    };
    return table;
}

// The layer folder of a path relative to the source root: effect folders
// under effects/ belong to effects.
std::optional<std::string> folderOf(const std::string& relative)
{
    if (relative == "main.cpp")
        return relative;
    for (const char* two : {"platform/linux/", "platform/fake/"})
        if (relative.rfind(two, 0) == 0)
            return std::string(two, std::char_traits<char>::length(two) - 1);
    const auto slash = relative.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const std::string top = relative.substr(0, slash);
    if (bands().count(top))
        return top;
    return std::nullopt;
}

struct Source {
    std::string path;                  // relative to the source root
    std::vector<std::string> includes; // quoted includes, as written
};

std::vector<Source> readTree(const fs::path& root)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Source> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "tests" || name == "bench" || name.rfind("build", 0) == 0 || name[0] == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        const auto ext = it->path().extension();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        Source source{fs::relative(it->path(), root).generic_string(), {}};
        std::ifstream in(it->path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, include))
                source.includes.push_back(match[1]);
        out.push_back(std::move(source));
    }
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

std::string stem(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

class IncludeLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tree_ = readTree(QUILLET_SOURCE_ROOT); }
    static std::vector<Source> tree_;
};
std::vector<Source> IncludeLayers::tree_;

TEST_F(IncludeLayers, EveryFolderIncludesOnlyFoldersBelowIt)
{
    ASSERT_GT(tree_.size(), 100u) << "the source tree was not found at " << QUILLET_SOURCE_ROOT;
    std::vector<std::string> wrong;
    for (const Source& source : tree_) {
        const auto from = folderOf(source.path);
        if (!from)
            continue;
        for (const std::string& include : source.includes) {
            const auto to = folderOf(include);
            if (!to || *to == *from)
                continue;
            const int fromBand = bands().at(*from);
            const int toBand = bands().at(*to);
            const bool backend = *to == "platform/linux" && *from != "app" && *from != "main.cpp";
            if (toBand >= fromBand || backend)
                wrong.push_back(source.path + " -> " + include);
        }
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// A header and its source are one node, and so are the private parts of a
// type ("effect_stage_show.h" including "effect_stage.h" is part of the
// stage): two types that include each other in any way are a circle.
TEST_F(IncludeLayers, NoTypesIncludeEachOtherRoundACircle)
{
    std::set<std::string> stems;
    for (const Source& source : tree_)
        stems.insert(stem(source.path));
    std::map<std::string, std::string> owner;
    for (const Source& source : tree_) {
        const std::string own = stem(source.path);
        std::string best = own;
        for (const std::string& include : source.includes) {
            const std::string other = stem(include);
            if (stems.count(other) && own.rfind(other + "_", 0) == 0 && other.size() < best.size())
                best = other;
        }
        if (best != own)
            owner[own] = best;
    }
    const auto nodeOf = [&](const std::string& s) {
        const auto it = owner.find(s);
        return it == owner.end() ? s : it->second;
    };

    std::map<std::string, std::set<std::string>> edges;
    for (const Source& source : tree_)
        for (const std::string& include : source.includes)
            if (nodeOf(stem(include)) != nodeOf(stem(source.path)))
                edges[nodeOf(stem(source.path))].insert(nodeOf(stem(include)));

    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> circles;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        for (const std::string& next : edges[node]) {
            if (state[next] == 1) {
                std::string circle;
                for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at)
                    circle += *at + " -> ";
                circles.push_back(circle + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[node] = 2;
    };
    for (const auto& [node, _] : edges)
        if (state[node] == 0)
            visit(node);
    EXPECT_TRUE(circles.empty()) << ::testing::PrintToString(circles);
}

} // namespace
