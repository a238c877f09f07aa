// Lists what the hidapi in this process enumerates; with a control FIFO given
// it also sends "keys <id> 02 04" through it, prints the report that arrives
// on the first vendor interface and writes it back, as a keyboard that is not
// current gets it. Built on the real hidraw backend, so it shows the
// simulated keyboards only when hidsim_preload is preloaded.

#include "keyboardIdentity.h"

#include <hidapi/hidapi.h>

#include <cstdio>
#include <string>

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

    if (argc > 1 && !vendorPath.empty()) {
        hid_device* dev = hid_open_path(vendorPath.c_str());
        FILE* fifo = dev ? std::fopen(argv[1], "w") : nullptr;
        if (!fifo)
            return 3;
        std::fprintf(fifo, "keys 1 02 04\n");
        std::fclose(fifo);
        unsigned char report[64] = {};
        int n = hid_read_timeout(dev, report, sizeof report, 10000);
        std::printf("read %d", n);
        for (int i = 0; i < 14 && i < n; ++i)
            std::printf(" %02x", report[i]);
        std::printf("\n");
        if (n > 0)
            hid_write(dev, report, sizeof report);
        hid_close(dev);
    }
    hid_exit();
    return 0;
}
