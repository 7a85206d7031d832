// failingFileSystem: a file system of one file whose reads fail as a network or a broken disk
// makes them fail, for the tests of the loaders.
//
//     failingFileSystem <mount point> <file> <failing from> <failing to> <data end>
//
// The mount point shows the file under its own name and size. A read that touches a byte from
// <failing from> up to <failing to> fails with EIO; past <data end> the file gives no data, as a
// file cut short while it is read. Pages are read one by one, never ahead, so that only the bytes
// a reader asks for are read. Once mounted it writes "mounted" on its standard output; it
// unmounts and ends on SIGTERM or SIGINT.

#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ServedFile {
    std::string name; // "/" and the file's name
    int descriptor = -1;
    off_t size = 0;
    off_t failingFrom = 0;
    off_t failingTo = 0;
    off_t dataEnd = 0;
};

ServedFile g_file;

void* start(fuse_conn_info* connection, fuse_config* configuration)
{
    connection->max_readahead = 0;
    configuration->attr_timeout = 0;
    configuration->entry_timeout = 0;
    return nullptr;
}

int attributes(const char* path, struct stat* attributes, fuse_file_info*)
{
    std::memset(attributes, 0, sizeof *attributes);
    if (std::strcmp(path, "/") == 0) {
        attributes->st_mode = S_IFDIR | 0755;
        attributes->st_nlink = 2;
        return 0;
    }
    if (path != g_file.name)
        return -ENOENT;
    attributes->st_mode = S_IFREG | 0444;
    attributes->st_nlink = 1;
    attributes->st_size = g_file.size;
    return 0;
}

int openFile(const char* path, fuse_file_info* info)
{
    if (path != g_file.name)
        return -ENOENT;
    return (info->flags & O_ACCMODE) == O_RDONLY ? 0 : -EACCES;
}

int readFile(const char*, char* buffer, size_t size, off_t offset, fuse_file_info*)
{
    const off_t end = offset + off_t(size);
    if (offset < g_file.failingTo && end > g_file.failingFrom)
        return -EIO;
    const off_t available = std::max<off_t>(0, std::min(end, g_file.dataEnd) - offset);
    const ssize_t count = ::pread(g_file.descriptor, buffer, size_t(available), offset);
    return count < 0 ? -errno : int(count);
}

int listFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, g_file.name.c_str() + 1, nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <mount point> <file> <failing from> <failing to> <data end>\n", argv[0]);
        return 2;
    }
    const std::string source = argv[2];
    g_file.name = source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/'));
    if (g_file.name.front() != '/')
        g_file.name.insert(0, "/");
    g_file.descriptor = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat sourceAttributes;
    if (g_file.descriptor < 0 || ::fstat(g_file.descriptor, &sourceAttributes) != 0) {
        std::perror(source.c_str());
        return 2;
    }
    g_file.size = sourceAttributes.st_size;
    g_file.failingFrom = std::atoll(argv[3]);
    g_file.failingTo = std::atoll(argv[4]);
    g_file.dataEnd = std::atoll(argv[5]);

    fuse_operations operations{};
    operations.init = start;
    operations.getattr = attributes;
    operations.open = openFile;
    operations.read = readFile;
    operations.readdir = listFolder;
    char* arguments[] = {argv[0]};
    fuse_args fuseArguments = FUSE_ARGS_INIT(1, arguments);
    fuse* system = fuse_new(&fuseArguments, &operations, sizeof operations, nullptr);
    fuse_opt_free_args(&fuseArguments);
    if (!system || fuse_mount(system, argv[1]) != 0) {
        std::fprintf(stderr, "cannot mount a file system at %s\n", argv[1]);
        return 1;
    }
    fuse_set_signal_handlers(fuse_get_session(system));
    std::printf("mounted\n");
    std::fflush(stdout);
    const int result = fuse_loop(system);
    fuse_remove_signal_handlers(fuse_get_session(system));
    fuse_unmount(system);
    fuse_destroy(system);
    return result == 0 ? 0 : 1;
}
