/* Shared by the C floors of the benchmarks: whole-file reads, and outputs
   written beside their final name and renamed into place, as the translator
   writes its own. */
#ifndef FLOOR_H
#define FLOOR_H
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>

static inline unsigned char* read_all(const char* path, long* len) {
    FILE* f = fopen(path, "rb");
    if (!f) { perror(path); exit(1); }
    fseek(f, 0, SEEK_END);
    *len = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char* b = malloc((size_t)*len + 1);
    if (fread(b, 1, (size_t)*len, f) != (size_t)*len) { perror(path); exit(1); }
    b[*len] = 0;
    fclose(f);
    return b;
}

static char tmp_name[4200];
static char final_name[4096];

static FILE* open_out(const char* path) {
    snprintf(final_name, sizeof final_name, "%s", path);
    snprintf(tmp_name, sizeof tmp_name, "%s.part", path);
    FILE* f = fopen(tmp_name, "wb");
    if (!f) { perror(tmp_name); exit(1); }
    return f;
}

static inline void close_out(FILE* f) {
    if (fclose(f) != 0 || rename(tmp_name, final_name) != 0) { perror(final_name); exit(1); }
}

/* outdir/base-of-in with its extension replaced by ext. */
static inline void out_path(char* dst, size_t cap, const char* outdir, const char* in, const char* ext) {
    const char* b = strrchr(in, '/');
    b = b ? b + 1 : in;
    const char* dot = strrchr(b, '.');
    int n = dot ? (int)(dot - b) : (int)strlen(b);
    snprintf(dst, cap, "%s/%.*s.%s", outdir, n, b, ext);
}

static inline uint32_t le32(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static inline float lef32(const unsigned char* p) {
    uint32_t u = le32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}

/* The trace of a Display file: the point count from the vector header, the
   data at the end of the file; spectra (names starting with 'f') show
   25/32 of their points plus one, time records all of them. */
struct trace { const unsigned char* data; int n, show, spectrum; };

static inline struct trace find_trace(const unsigned char* b, long len, const char* name) {
    struct trace t = {0, 0, 0, 0};
    const unsigned char* h = memmem(b, (size_t)len, "Vector Header:", 14);
    if (!h) { fprintf(stderr, "%s: no trace\n", name); exit(1); }
    t.n = (int)le32(h + 14);
    t.data = b + len - 8L * t.n;
    const char* base = strrchr(name, '/');
    base = base ? base + 1 : name;
    t.spectrum = base[0] == 'f';
    t.show = t.spectrum ? t.n * 25 / 32 + 1 : t.n;
    return t;
}

/* The column values the translator writes by default: x and the saved view
   (the dB magnitude of a spectrum, the real part of a time record). */
static inline void trace_values(const struct trace* t, int i, double* x, double* v) {
    float re = lef32(t->data + 8L * i), im = lef32(t->data + 8L * i + 4);
    if (t->spectrum) {
        *x = 128.0 * i;
        *v = 20.0 * log10(sqrtf(re * re + im * im));
    } else {
        *x = 3.814697265625e-06 * i;
        *v = re;
    }
}
#endif
