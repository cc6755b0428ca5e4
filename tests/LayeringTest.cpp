// The folders of the program stand in layers, each including only itself and the layers below
// it (README, "Folders"). This test reads every source file of the program and fails on an
// include the layers do not allow, naming the file and the include.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder of the program may include besides itself.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"platform", {}},
        {"gfx", {"platform"}},
        {"ui", {"gfx", "platform"}},
        {"projects", {"ui", "gfx", "platform"}},
        {"vehicle", {"projects", "ui", "gfx", "platform"}},
        {"track", {"vehicle", "projects", "ui", "gfx", "platform"}},
        {"race", {"track", "vehicle", "projects", "ui", "gfx", "platform"}},
        {"sculpt", {"vehicle", "projects", "ui", "gfx", "platform"}},
        {"app", {"sculpt", "race", "track", "vehicle", "projects", "ui", "gfx", "platform"}},
    };
    return allowed;
}

// The editor screens gather the pages they show, some of which live a layer above them.
const std::map<std::string, std::set<std::string>>& screenExceptions() {
    static const std::map<std::string, std::set<std::string>> exceptions = {
        {"track/GMapEditorWidget.h", {"race"}},
        {"track/GMapEditorWidget.cpp", {"race"}},
    };
    return exceptions;
}

// `#include "folder/rest"`: the folder and the rest of the name; false for any other line.
bool projectInclude(const std::string& line, std::string& folder, std::string& rest) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') {
        return false;
    }
    const std::size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) {
        return false;
    }
    const std::size_t open = line.find('"', word);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) {
        return false;
    }
    const std::string name = line.substr(open + 1, close - open - 1);
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    folder = name.substr(0, slash);
    rest = name.substr(slash + 1);
    return true;
}

struct Violation {
    std::string file;
    std::string include;
};

// Every include of a program folder that the layers do not allow, in the files under `root`.
std::vector<Violation> findViolations(const fs::path& root) {
    std::vector<Violation> violations;
    for (const auto& [folder, allowed] : allowedIncludes()) {
        if (!fs::is_directory(root / folder)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") {
                continue;
            }
            const std::string file = folder + "/" + entry.path().filename().string();
            const auto exception = screenExceptions().find(file);
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::string target;
                std::string rest;
                if (!projectInclude(line, target, rest)) {
                    continue;
                }
                const bool layered = allowedIncludes().count(target) != 0;
                const bool allowedHere =
                    target == folder || allowed.count(target) != 0 ||
                    (exception != screenExceptions().end() && exception->second.count(target));
                if (layered && !allowedHere) {
                    violations.push_back({file, target + "/" + rest});
                }
            }
        }
    }
    return violations;
}

} // namespace

TEST(Layering, EveryIncludeGoesToItsOwnFolderOrALayerBelow) {
    const std::vector<Violation> violations = findViolations(QUILLORY_SOURCE_DIR);
    for (const Violation& v : violations) {
        ADD_FAILURE() << v.file << " includes " << v.include << ", which its layer may not include";
    }
    EXPECT_TRUE(violations.empty());
}

TEST(Layering, AnIncludeOfAHigherLayerIsFound) {
    // A small tree of its own, with one include going up and one going down.
    const fs::path root = fs::temp_directory_path() / "quillory-layering-test";
    fs::remove_all(root);
    fs::create_directories(root / "gfx");
    fs::create_directories(root / "track");
    std::ofstream(root / "gfx" / "Up.cpp") << "#include \"gfx/Up.h\"\n#include \"ui/Drawing.h\"\n";
    std::ofstream(root / "track" / "Down.cpp") << "#include \"ui/Drawing.h\"\n";
    const std::vector<Violation> violations = findViolations(root);
    fs::remove_all(root);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].file, "gfx/Up.cpp");
    EXPECT_EQ(violations[0].include, "ui/Drawing.h");
}
