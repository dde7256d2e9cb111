/* Display files to a MAT-file's bytes: the matrix header, then the x column
   and the value column as float32, each column with one fwrite. */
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
        const char* name = "trace";
        int32_t hdr[5] = {10, t.show, 2, 0, (int32_t)strlen(name) + 1};
        fwrite(hdr, 4, 5, f);
        fwrite(name, 1, strlen(name) + 1, f);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < t.show; ++i) {
                double x, v;
                trace_values(&t, i, &x, &v);
                col[i] = (float)(c ? v : x);
            }
            fwrite(col, 4, (size_t)t.show, f);
        }
        close_out(f);
        free(b);
    }
    free(col);
    return 0;
}
