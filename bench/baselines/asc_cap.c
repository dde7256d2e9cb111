/* A text file of samples to a Capture file's bytes: every value read with
   strtod, scaled to 32-bit fixed point, the samples written with fwrite. */
#include "floor.h"

int main(int argc, char** argv) {
    if (argc != 4) { fprintf(stderr, "usage: asc_cap in.asc out.41c kpts\n"); return 2; }
    long len;
    char* b = (char*)read_all(argv[1], &len);
    const long n = atol(argv[3]) * 1024;
    int32_t* s = calloc((size_t)n, 4);
    char* p = b;
    for (long i = 0; i < n; ++i) {
        while (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t' || *p == ',') ++p;
        if (!*p) break;
        char* end;
        double e = strtod(p, &end);
        if (end == p || e > 1.25 || e < -1.25) { fprintf(stderr, "bad value\n"); return 1; }
        p = end;
        s[i] = (int32_t)(e * 858993458.4 + (e > 0 ? 0.5 : -0.5));
    }
    FILE* f = open_out(argv[2]);
    unsigned char head[76] = {0};
    fwrite(head, 1, sizeof head, f);
    fwrite(s, 4, (size_t)n, f);
    fputc(0x0A, f);
    close_out(f);
    free(s);
    free(b);
    return 0;
}
