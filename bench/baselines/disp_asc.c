/* Display files to text: a few header lines, then x and the value of every
   point with printf("%14.6e"), as the translator's default text output. */
#include "floor.h"

int main(int argc, char** argv) {
    if (argc < 3) { fprintf(stderr, "usage: disp_asc outdir files...\n"); return 2; }
    char out[4096];
    for (int a = 2; a < argc; ++a) {
        long len;
        unsigned char* b = read_all(argv[a], &len);
        struct trace t = find_trace(b, len, argv[a]);
        out_path(out, sizeof out, argv[1], argv[a], "asc");
        FILE* f = open_out(out);
        fprintf(f, "Input File: %s\r\nMeasurement: %s\r\nNum of extracted Points: %d\r\n\r\n", argv[a],
                t.spectrum ? "FFT 1" : "Time 1", t.show);
        fprintf(f, "%14s %14s\r\n", "X[Hz]", "Mag[dBVpk]");
        for (int i = 0; i < t.show; ++i) {
            double x, v;
            trace_values(&t, i, &x, &v);
            fprintf(f, "%14.6e %14.6e\r\n", x, v);
        }
        fputs("\r\n", f);
        close_out(f);
        free(b);
    }
    return 0;
}
