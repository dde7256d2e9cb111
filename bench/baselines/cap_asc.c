/* A Capture file to text: the int32 samples scaled to volts, each printed
   with printf("%14.6e\r\n"). */
#include "floor.h"

int main(int argc, char** argv) {
    if (argc != 3) { fprintf(stderr, "usage: cap_asc in.41c out.asc\n"); return 2; }
    long len;
    unsigned char* b = read_all(argv[1], &len);
    const long first = 48 + (long)le32(b + 43);
    const long n = (len - first - 1) / 4;
    const double scale = 1.0 / 858993458.4;
    FILE* f = open_out(argv[2]);
    fprintf(f, "Input File: %s\r\n\r\n%14s\r\n", argv[1], "[V]");
    for (long i = 0; i < n; ++i) fprintf(f, "%14.6e\r\n", (int32_t)le32(b + first + 4 * i) * scale);
    close_out(f);
    free(b);
    return 0;
}
