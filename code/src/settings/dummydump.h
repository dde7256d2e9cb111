// Text dump of one settings list: one line per labelled object, the label
// followed by the text of the object's working value, each line ended by
// CR LF. Used by the ASCII writers for their exhaustive header.
#pragma once

#include <cstddef>

class socket;

// Longest line text, without the CR LF and the terminator of the 250-byte
// line buffer; longer lines are cut.
constexpr std::size_t kDumpLineText = 247;

// Dumps list listID to so. header[ix] is the label of list position ix; a
// position without a label (empty, null, or at or beyond nHeader) is not
// printed, nor one whose groups have no bit in common with whGrp (objects of
// all groups always are). The lists with displays show display A whatever
// ch asks. A list ID outside 0..15 dumps nothing.
void dummydump(socket& so, short listID, const char* const* header, std::size_t nHeader,
               short whGrp, short ch);

// The same with a label table whose length the compiler knows.
template <std::size_t N>
inline void dummydump(socket& so, short listID, const char* const (&header)[N], short whGrp,
                      short ch) {
    dummydump(so, listID, header, N, whGrp, ch);
}
