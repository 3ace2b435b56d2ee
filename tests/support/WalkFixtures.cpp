/*
 * Builds named folder trees for comparing folder walks, and lists a tree in plain depth-first
 * order as the result to compare with. buildWalkFixture picks a branch by name, so the names here
 * and in walkFixtureNames must stay the same. Most trees are written through the temporary home by
 * path; the long chains and the reference reader go down through folder descriptors, because their
 * full paths are too long for one call. The tree with locked folders has to be unlocked before it
 * can be removed.
 */
#include "support/WalkFixtures.h"

#include "support/OtherUser.h"

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NOFOLLOW with O_DIRECTORY makes the open fail on a link or a plain file, so neither the
// builder nor the reader leaves the tree through a link.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void writeFileAt(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const auto written = ::write(fd, "x", 1);
        ::close(fd);
    }
}

// A chain of levels folders below root, built through descriptors since its paths grow past what one
// call takes: a file at every level and, every sideEvery-th level, a side folder with a file, so that
// folders wait beside the chain while it is walked. Every other level makes its side folder after the
// chain's, so that listings meet either first.
void buildChain(const std::filesystem::path& root, int levels, int sideEvery)
{
    // One descriptor moves down the chain. A failed open makes it negative, which ends the loop
    // and skips the last close.
    int fd = ::open(root.c_str(), folderFlags);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        writeFileAt(fd, "file");
        char name[32];
        std::snprintf(name, sizeof name, "level-%05d", level);
        // Odd levels make the chain's folder here, before the side folder; even levels make it
        // below, after it. With a sideEvery of 1 both orders occur. sideEvery must not be 0, as it
        // is a divisor.
        if (level % 2 == 1)
            ::mkdirat(fd, name, 0755);
        if (level % sideEvery == 0 && ::mkdirat(fd, "side", 0755) == 0) {
            const int side = ::openat(fd, "side", folderFlags);
            if (side >= 0) {
                writeFileAt(side, "inner");
                ::close(side);
            }
        }
        if (level % 2 == 0)
            ::mkdirat(fd, name, 0755);
        // The child is opened before its parent is closed, since its name is looked up relative to
        // the parent's descriptor.
        const int next = ::openat(fd, name, folderFlags);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace

QStringList walkFixtureNames()
{
    return {"deep",
            "chain past the path limit",
            "comb",
            "wide",
            "one big folder",
            "links",
            "hidden",
            "cut-off names",
            "non-UTF-8 names",
            "app bundle",
            "unreadable"};
}

std::filesystem::path buildWalkFixture(const QString& name, const TemporaryHome& home,
                                       const std::filesystem::path& relative)
{
    const auto root = home.makeFolder(relative);
    const auto at = [&relative](const std::string& below) { return relative / below; };
    if (name == "deep") {
        std::string path;
        // The names repeat after ten levels, level0 to level9. Each adds 7 characters with its
        // slash, so 150 levels come to about 1050 and can still be written by full path.
        for (int level = 0; level < 150; ++level) {
            path += "level" + std::to_string(level % 10) + "/";
            home.writeFile(at(path + "file"));
        }
    } else if (name == "chain past the path limit") {
        // Each level adds "level-00000" and a slash, 12 characters, so 450 levels give 5400,
        // beyond Linux's PATH_MAX of 4096. The side folders stand at levels 0, 10, 20 and so on,
        // 45 in all.
        buildChain(root, chainLevels, 10);
    } else if (name == "comb") {
        // A side folder at every level: every level is handed to another thread.
        buildChain(root, chainLevels, 1);
    } else if (name == "one big folder") {
        // Enough entries to be split over the pool, with folders and hidden names among them.
        for (int i = 0; i < 6000; ++i) {
            // Of the 6000 entries, 9 are folders (0, 700, up to 5600) and 7 are hidden files (1,
            // 901, up to 5401). The two conditions never meet on one number.
            if (i % 700 == 0)
                home.writeFile(at("folder" + std::to_string(i) + "/inner"));
            else
                home.writeFile(at(std::string(i % 900 == 1 ? ".file" : "file").append(std::to_string(i))));
        }
    } else if (name == "wide") {
        for (int i = 0; i < 1500; ++i)
            home.writeFile(at("file" + std::to_string(i)));
        // The root lists 1800 entries, 1500 files and 300 folders, and the folders hold another
        // 1200 files.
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
        // This link leads back to the root, so a reader that entered links would go round in
        // circles.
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
        // Only begins like node_modules, so a match on the start of the name would wrongly take it
        // in.
        home.writeFile(at("project/node_modules_old/kept"));
        home.writeFile(at("project/main.c"));
        home.writeFile(at("Library/Mobile Documents/doc/page"));
        home.writeFile(at("Library/CloudStorage/drive/sheet"));
        home.writeFile(at("dump/.Trash/thrown"));
    } else if (name == "non-UTF-8 names") {
        // These bytes do not form valid UTF-8. A hex escape runs on as long as hex digits follow,
        // so the character after one must not be 0-9 or a-f; here it is a slash, a v, a backslash
        // or the end.
        home.writeFile(at("caf\xe9/na\xefve"));
        home.writeFile(at("\xff\xfe/inner"));
        home.writeFile(at("plain/\x80"));
    } else if (name == "app bundle") {
        home.writeFile(at("Example.app/Contents/MacOS/example"));
        // One large file lies inside the bundle and one outside, both of 40000 bytes, so they tie
        // in length.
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
        // The contents are written first and permissions taken away last. "locked/below" must be
        // opened up before "locked" is closed, because its path leads through it.
        for (const char* folder : {"open", "zeta", "locked/below"})
            std::filesystem::permissions(root / folder, std::filesystem::perms::all);
        std::filesystem::permissions(root / "locked", std::filesystem::perms::none);
        // Can be entered but not listed.
        std::filesystem::permissions(root / "unlistable",
                                     std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    }
    // A name that matches no branch leaves just the empty root folder.
    return root;
}

void unlockWalkFixture(const std::filesystem::path& root)
{
    std::error_code ignored;
    // Trees without these folders are passed over, so this can be called after any fixture.
    for (const char* folder : {"locked", "unlistable"}) {
        if (std::filesystem::exists(root / folder, ignored))
            std::filesystem::permissions(root / folder, std::filesystem::perms::owner_all, ignored);
    }
}

std::vector<std::string> depthFirstPaths(const std::filesystem::path& root, bool includeHidden)
{
    std::vector<std::string> paths;
    // The test's own reader, independent of the walker: plain recursion over readdir, each folder
    // opened from its parent's descriptor, so that paths past the system's limit are read too.
    const std::function<void(int, std::string)> read = [&](int fd, std::string path) {
        // On success the stream owns the descriptor and closedir closes it; on failure it is still
        // ours to close.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || (!includeHidden && name[0] == '.'))
                continue;
            // An entry is recorded before its subtree is read, which gives the parent-first order.
            // A folder that cannot be opened therefore still appears, without its contents.
            paths.push_back(path + '/' + name);
            struct stat info
            {
            };
            if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(info.st_mode)) {
                // The parent's stream stays open during the recursion, so the number of open
                // descriptors grows with the depth: about 450 at the bottom of the chain.
                const int child = ::openat(::dirfd(dir), name.c_str(), folderFlags);
                if (child >= 0)
                    read(child, std::string(paths.back()));
            }
        }
        ::closedir(dir);
    };
    const int fd = ::open(root.c_str(), folderFlags);
    if (fd >= 0)
        read(fd, root.native());
    return paths;
}
