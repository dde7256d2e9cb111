/* A Capture file to text: the int32 samples scaled to volts (as float, as
   the translator does for an input range of 0 dBVpk), each printed with
   printf("%14.6e\r\n"). */
#include "floor.h"

int main(int argc, char** argv) {
    if (argc != 3) { fprintf(stderr, "usage: cap_asc in.41c out.asc\n"); return 2; }
    long len;
    unsigned char* b = read_all(argv[1], &len);
    const long first = 48 + (long)le32(b + 43);
    const long n = (len - first - 1) / 4;
    FILE* f = open_out(argv[2]);
    fprintf(f, "Input File: %s\r\n\r\n%14s\r\n", argv[1], "[V]");
    for (long i = 0; i < n; ++i) fprintf(f, "%14.6e\r\n", (double)(float)((int32_t)le32(b + first + 4 * i) / 1073741824.0 * 1.25));
    close_out(f);
    free(b);
    return 0;
}
