// Lists what the hidapi in this process enumerates; with a control FIFO given
// it also sends "keys <id> 02 04" through it, prints the report that arrives
// on the first vendor interface and writes it back, as a keyboard that is not
// current gets it. With "--write <count>" instead it writes that many reports
// to the first vendor interface and prints how much its resident memory grew
// meanwhile ("grew <kB>"). Built on the real hidraw backend, so it shows the
// simulated keyboards only when hidsim_preload is preloaded.

#include "keyboardIdentity.h"

#include <hidapi/hidapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

long residentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::atol(line + 6);
    std::fclose(status);
    return kb;
}

int writeMany(hid_device* dev, long count)
{
    unsigned char report[64] = {0x01, 0x40};
    const long before = residentKb();
    for (long i = 0; i < count; ++i) {
        report[2] = (unsigned char)i;
        if (hid_write(dev, report, sizeof report) != int(sizeof report))
            return 4;
    }
    std::printf("grew %ld\n", residentKb() - before);
    return 0;
}

// "keys 1 02 04" through the FIFO; without a reader of it the open fails at
// once rather than waiting for one.
bool pressThrough(const char* fifoPath)
{
    const int fd = open(fifoPath, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const char line[] = "keys 1 02 04\n";
    const bool ok = write(fd, line, sizeof line - 1) == ssize_t(sizeof line - 1);
    close(fd);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (hid_init() != 0)
        return 2;
    std::string vendorPath;
    hid_device_info* list = hid_enumerate(keyboardIdentity::vendorId, keyboardIdentity::productId);
    for (hid_device_info* i = list; i; i = i->next) {
        std::printf("device %04x %04x %d %s\n", i->vendor_id, i->product_id, i->interface_number, i->path);
        if (i->interface_number == keyboardIdentity::vendorInterfaceNumber && vendorPath.empty())
            vendorPath = i->path;
    }
    hid_free_enumeration(list);

    int result = 0;
    if (argc > 1 && !vendorPath.empty()) {
        hid_device* dev = hid_open_path(vendorPath.c_str());
        if (!dev)
            return 3;
        if (std::strcmp(argv[1], "--write") == 0 && argc > 2) {
            result = writeMany(dev, std::atol(argv[2]));
        } else if (!pressThrough(argv[1])) {
            result = 3;
        } else {
            unsigned char report[64] = {};
            int n = hid_read_timeout(dev, report, sizeof report, 10000);
            std::printf("read %d", n);
            for (int i = 0; i < 14 && i < n; ++i)
                std::printf(" %02x", report[i]);
            std::printf("\n");
            if (n > 0)
                hid_write(dev, report, sizeof report);
        }
        hid_close(dev);
    }
    hid_exit();
    return result;
}
