// velora-cli: command-line access to Velora's core on any system.
#include <iostream>
#include <string_view>

namespace {

int usage() {
    std::cerr << "usage: velora-cli <command> [arguments]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    (void)argv;
    return usage();
}
