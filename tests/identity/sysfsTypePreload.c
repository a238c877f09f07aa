/* Preloaded into udevadm by udevadmCheck.sh: udev opens a device only when
 * its folder lies on sysfs, and sysfs cannot hold made-up devices, so the
 * made-up tree on the tmpfs mounted over /sys answers as sysfs. Everything
 * else udev does, reading the tree and applying the rules, is its own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

static int onSys(int fd)
{
    struct stat file, sys;
    return fstat(fd, &file) == 0 && stat("/sys", &sys) == 0 && file.st_dev == sys.st_dev;
}

/* udev (systemd 252) is built for large files and asks by that name. */
int fstatfs64(int fd, struct statfs64* buf)
{
    int (*real)(int, struct statfs64*) = (int (*)(int, struct statfs64*))dlsym(RTLD_NEXT, "fstatfs64");
    const int result = real(fd, buf);
    if (result == 0 && onSys(fd))
        buf->f_type = SYSFS_MAGIC;
    return result;
}
