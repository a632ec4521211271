// The least a program can do to print a log it holds: read the file with the log into memory
// and write it to standard output with one fwrite. The runner's whole process is measured
// against this one.

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write-log-once FILE\n", stderr);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::string log(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    if (std::fread(log.data(), 1, log.size(), file) != log.size()) {
        std::perror(argv[1]);
        return 1;
    }
    std::fclose(file);
    if (std::fwrite(log.data(), 1, log.size(), stdout) != log.size() || std::fflush(stdout) != 0) {
        std::perror("write-log-once");
        return 1;
    }
    return 0;
}
