/* Display files to UFF dataset 58 text: the thirteen lines before the data,
   then every value with printf("%13.5E"), complex data three points a line,
   real data six values a line. */
#include "floor.h"

/* Breaks the line after every perLine-th value and after the last one, as a single test, so a
   final full line gets one break and not two; with n of 0 nothing is written. */
static void values(FILE* f, const float* v, long n, int perLine) {
    for (long i = 0; i < n; ++i) {
        fprintf(f, "%13.5E", (double)v[i]);
        if ((i + 1) % perLine == 0 || i + 1 == n) fputs("\r\n", f);
    }
}

int main(int argc, char** argv) {
    if (argc < 3) { fprintf(stderr, "usage: disp_uff outdir files...\n"); return 2; }
    char out[4096];
    float* v = malloc(sizeof(float) * 80000);
    for (int a = 2; a < argc; ++a) {
        long len;
        unsigned char* b = read_all(argv[a], &len);
        struct trace t = find_trace(b, len, argv[a]);
        out_path(out, sizeof out, argv[1], argv[a], "uff");
        FILE* f = open_out(out);
        fputs("    -1\r\n    58\r\nNONE\r\nNONE\r\n22-Dec-26 12:00:00\r\nNONE\r\nNONE\r\n", f);
        fprintf(f, "%5d         0    0         0 %-10.10s%10d%4d %-10.10s%10d%4d\r\n", t.spectrum ? 12 : 1, "NONE", 1,
                1, "NONE", 1, 1);
        fprintf(f, "%10d%10d         1%13.5E%13.5E  0.00000E+00\r\n", t.spectrum ? 5 : 2, t.show, 0.0, 256.0);
        for (int k = 0; k < 4; ++k) fprintf(f, "%10d    0    0    0 NONE                 NONE                \r\n", 0);
        const int complex = t.spectrum;
        for (int i = 0; i < t.show; ++i) {
            float re = lef32(t.data + 8L * i), im = lef32(t.data + 8L * i + 4);
            /* A spectrum interleaves its parts, point i at 2i and 2i+1, so six values a line make
               three whole points; a time record keeps just the real part. */
            if (complex) { v[2 * i] = re; v[2 * i + 1] = im; } else v[i] = re;
        }
        /* The count passed is values, not points, while the header above gives t.show in points: a
           spectrum with n 1024 shows 1024 * 25 / 32 + 1 = 801 points, hence 1602 values on 267
           lines. */
        values(f, v, complex ? 2L * t.show : t.show, complex ? 6 : 6);
        fputs("    -1\r\n", f);
        close_out(f);
        free(b);
    }
    free(v);
    return 0;
}
