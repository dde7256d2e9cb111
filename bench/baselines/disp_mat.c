/* Display files to a MAT-file's bytes: the header of a complex float32
   matrix of two columns, then its real part (x, the real values) and its
   imaginary part (zeros, the imaginary values), each column with one
   fwrite. */
#include "floor.h"

int main(int argc, char** argv) {
    if (argc < 3) { fprintf(stderr, "usage: disp_mat outdir files...\n"); return 2; }
    char out[4096];
    float* col = malloc(sizeof(float) * 40000);
    for (int a = 2; a < argc; ++a) {
        long len;
        unsigned char* b = read_all(argv[a], &len);
        struct trace t = find_trace(b, len, argv[a]);
        out_path(out, sizeof out, argv[1], argv[a], "mat");
        FILE* f = open_out(out);
        char name[64];
        const char* base = strrchr(argv[a], '/');
        base = base ? base + 1 : argv[a];
        snprintf(name, sizeof name, "%.*s", (int)strcspn(base, "."), base);
        int32_t hdr[5] = {10, t.show, 2, 1, (int32_t)strlen(name) + 1};
        fwrite(hdr, 4, 5, f);
        fwrite(name, 1, strlen(name) + 1, f);
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < t.show; ++i) {
                const float re = lef32(t.data + 8L * i), im = lef32(t.data + 8L * i + 4);
                col[i] = c == 0 ? (float)(t.spectrum ? 128.0 * i : 3.814697265625e-06 * i) : c == 1 ? re : c == 2 ? 0.0f : im;
            }
            fwrite(col, 4, (size_t)t.show, f);
        }
        close_out(f);
        free(b);
    }
    free(col);
    return 0;
}
