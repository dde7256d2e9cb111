/* The first channel's traces of a waterfall to text: for every trace a
   header line, then x and the dB magnitude of each shown point with
   printf("%14.6e"); uff as the second argument prints instead the real
   and imaginary parts with "%13.5E", three points a line. */
#include "floor.h"

int main(int argc, char** argv) {
    if (argc != 4) { fprintf(stderr, "usage: wf_asc asc|uff in.41w out\n"); return 2; }
    const int uff = strcmp(argv[1], "uff") == 0;
    long len;
    unsigned char* b = read_all(argv[2], &len);
    const unsigned char* p = memmem(b, (size_t)len, "Measurement Vectors", 19);
    if (!p) { fprintf(stderr, "no traces\n"); return 1; }
    p += 19;
    const int count = (int16_t)(p[0] | p[1] << 8);
    p += 2;
    FILE* f = open_out(argv[3]);
    for (int k = 0; k < count; ++k) {
        const int n = (int)le32(p);
        const unsigned char* d = p + 128;
        const int show = n * 25 / 32 + 1;
        if (uff) {
            fputs("    -1\r\n    58\r\nNONE\r\nNONE\r\n22-Dec-26 12:30:00\r\nNONE\r\nNONE\r\n", f);
            fprintf(f, "%5d         0    0         0 %-10.10s%10d%4d %-10.10s%10d%4d\r\n", 12, "NONE", 1, 1, "NONE", 1, 1);
            fprintf(f, "%10d%10d         1%13.5E%13.5E  0.00000E+00\r\n", 5, show, 0.0, 256.0);
            for (int j = 0; j < 4; ++j) fprintf(f, "%10d    0    0    0 NONE                 NONE                \r\n", 0);
            for (int i = 0; i < 2 * show; ++i) {
                fprintf(f, "%13.5E", (double)lef32(d + 4L * i));
                if ((i + 1) % 6 == 0 || i + 1 == 2 * show) fputs("\r\n", f);
            }
            fputs("    -1\r\n", f);
        } else {
            fprintf(f, "Trace # %d\r\n%14s %14s\r\n", k, "X[Hz]", "Mag[dBVpk]");
            for (int i = 0; i < show; ++i) {
                float re = lef32(d + 8L * i), im = lef32(d + 8L * i + 4);
                fprintf(f, "%14.6e %14.6e\r\n", 256.0 * i, 20.0 * log10(sqrtf(re * re + im * im)));
            }
            fputs("\r\n", f);
        }
        p = d + 8L * n;
    }
    close_out(f);
    free(b);
    return 0;
}
