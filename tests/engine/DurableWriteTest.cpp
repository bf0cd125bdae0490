// A whole-file write reaches the disk in an order a power loss cannot break: the new content is flushed
// before it is renamed into place, and the folder (which holds the names) after the rename.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/SafeFile.h"
#include "support/TempFolder.h"

namespace {
struct SyncRecord {
    std::string path;
    /// The content under the target name at the moment of the flush.
    std::string target;
};

bool g_recording = false;
std::string g_target;
std::vector<SyncRecord> g_syncs;

std::string PathOf(int fd) {
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}
}  // namespace

// Every flush of this test program passes through here and goes on to the C library's own.
extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (g_recording) g_syncs.push_back({PathOf(fd), TestSupport::TempFolder::ReadText(g_target)});
    return real(fd);
}

namespace {
TEST(DurableWrite, TheTemporaryFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    TestSupport::TempFolder dir;
    g_target = dir.File("DataSave.dat");
    TestSupport::TempFolder::WriteText(g_target, "before");
    g_syncs.clear();
    g_recording = true;
    std::string error;
    const bool written = Engine::SafeFile::Write(g_target, "after", true, &error);
    g_recording = false;
    ASSERT_TRUE(written) << error;
    ASSERT_EQ(g_syncs.size(), 2u);
    EXPECT_EQ(g_syncs[0].path, g_target + ".tmp");
    EXPECT_EQ(g_syncs[0].target, "before");
    EXPECT_EQ(g_syncs[1].path, dir.path());
    EXPECT_EQ(g_syncs[1].target, "after");
    EXPECT_EQ(TestSupport::TempFolder::ReadText(g_target + ".old"), "before");
}
}  // namespace
