#include "support/WalkFixtures.h"

#include "platform/DirectoryWalker.h"
#include "support/OtherUser.h"

QStringList walkFixtureNames()
{
    return {"deep",       "wide",      "links", "hidden", "cut-off names", "non-UTF-8 names",
            "app bundle", "unreadable"};
}

std::filesystem::path buildWalkFixture(const QString& name, const TemporaryHome& home,
                                       const std::filesystem::path& relative)
{
    const auto root = home.makeFolder(relative);
    const auto at = [&relative](const std::string& below) { return relative / below; };
    if (name == "deep") {
        std::string path;
        for (int level = 0; level < 150; ++level) {
            path += "level" + std::to_string(level % 10) + "/";
            home.writeFile(at(path + "file"));
        }
    } else if (name == "wide") {
        for (int i = 0; i < 1500; ++i)
            home.writeFile(at("file" + std::to_string(i)));
        for (int i = 0; i < 300; ++i) {
            for (int j = 0; j < 4; ++j)
                home.writeFile(at("folder" + std::to_string(i) + "/file" + std::to_string(j)));
        }
    } else if (name == "links") {
        const auto file = home.writeFile(at("real/file"));
        home.writeFile(at("real/inner/other"));
        home.makeSymlink(at("to-folder"), root / "real");
        home.makeSymlink(at("to-file"), file);
        home.makeSymlink(at("dangling"), root / "missing");
        home.makeSymlink(at("real/loop"), root);
    } else if (name == "hidden") {
        home.writeFile(at(".hidden/inside"));
        home.writeFile(at(".dotfile"));
        home.writeFile(at("visible/.inner"));
        home.writeFile(at("visible/shown"));
    } else if (name == "cut-off names") {
        home.writeFile(at("node_modules/pkg/index.js"));
        home.writeFile(at("project/.git/objects/ab"));
        home.writeFile(at("project/src/node_modules/dep/lib.js"));
        home.writeFile(at("project/node_modules_old/kept"));
        home.writeFile(at("project/main.c"));
        home.writeFile(at("Library/Mobile Documents/doc/page"));
        home.writeFile(at("Library/CloudStorage/drive/sheet"));
        home.writeFile(at("dump/.Trash/thrown"));
    } else if (name == "non-UTF-8 names") {
        home.writeFile(at("caf\xe9/na\xefve"));
        home.writeFile(at("\xff\xfe/inner"));
        home.writeFile(at("plain/\x80"));
    } else if (name == "app bundle") {
        home.writeFile(at("Example.app/Contents/MacOS/example"));
        home.writeFile(at("Example.app/Contents/Resources/big.bin"), QByteArray(40000, 'b'));
        home.writeFile(at("Example.app/Contents/Info.plist"));
        home.writeFile(at("Notes.rtfd/TXT.rtf"));
        home.writeFile(at("loose.bin"), QByteArray(40000, 'l'));
    } else if (name == "unreadable") {
        home.writeFile(at("open/one"));
        home.writeFile(at("locked/hidden-from-us"));
        home.writeFile(at("locked/below/deeper"));
        home.writeFile(at("unlistable/seen-by-name"));
        home.writeFile(at("zeta/two"));
        allowTraversal(root);
        for (const char* folder : {"open", "zeta", "locked/below"})
            std::filesystem::permissions(root / folder, std::filesystem::perms::all);
        std::filesystem::permissions(root / "locked", std::filesystem::perms::none);
        // Can be entered but not listed.
        std::filesystem::permissions(root / "unlistable",
                                     std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    }
    return root;
}

void unlockWalkFixture(const std::filesystem::path& root)
{
    std::error_code ignored;
    for (const char* folder : {"locked", "unlistable"}) {
        if (std::filesystem::exists(root / folder, ignored))
            std::filesystem::permissions(root / folder, std::filesystem::perms::owner_all, ignored);
    }
}

std::vector<std::string> depthFirstPaths(const std::filesystem::path& root, bool includeHidden)
{
    std::vector<std::string> paths;
    // The test's own reader: plain recursion over single listings, independent of the walker.
    const std::function<void(const std::filesystem::path&)> read = [&](const std::filesystem::path& folder) {
        for (const auto& entry : platform::listDirectory(folder, includeHidden)
                                     .value_or(std::vector<platform::DirectoryEntry>{})) {
            paths.push_back(entry.path.native());
            if (entry.status && entry.status->type == platform::EntryType::directory)
                read(entry.path);
        }
    };
    read(root);
    return paths;
}
