// The rank table behind the choice of a keyword's two rarest bytes (the
// "rare bytes" heuristic of the memchr crate's substring searchers).
//
// The ranks are an estimate, written down by hand from what a link list
// holds, not measured on a corpus: exact frequencies matter little, since
// the search is correct whatever pair it picks; what matters is the order
// between classes of bytes. In a line of a link list the commonest bytes are
// the blank, the letters of English and of web addresses ("/", ".", ":"),
// then digits and capitals. Code page 936 text spreads over about 90 values
// of each byte of a character, so each of those values is less common than
// a common letter but more than a rare one. Control bytes, 0x7F, 0x80 and
// 0xFF hardly ever stand in text.

#include "byterank.h"

#include <array>

namespace vantorel {

namespace {

// Printable ASCII from the most common to the least, in steps of 3 from 250.
constexpr char kAsciiByUse[] = " etaoinsrhlcdpmu/.wgf:yb-k0v1_2x=5389467?&jqzTSACMPBIDRFEWHLNOG"
                               "KVUJYQXZ,()#%+;'!\"*@[]~$^<>{}|`\\";

constexpr std::array<unsigned char, 256> makeRanks() {
    std::array<unsigned char, 256> ranks{};
    for (unsigned byte = 0x81; byte <= 0xFE; ++byte)
        ranks[byte] = 90; // second bytes of double-byte characters, rare first bytes
    for (unsigned byte = 0xA1; byte <= 0xFE; ++byte)
        ranks[byte] = 140; // first and second bytes of common characters
    for (unsigned byte = 0xB0; byte <= 0xD7; ++byte)
        ranks[byte] = 150; // first bytes of the most common characters
    ranks[0xA1] = 160;     // first byte of the common punctuation
    ranks['\t'] = 40;
    int rank = 250;
    for (const char* at = kAsciiByUse; *at != '\0'; ++at, rank -= 3)
        ranks[static_cast<unsigned char>(*at)] = static_cast<unsigned char>(rank > 20 ? rank : 20);
    return ranks;
}

constexpr std::array<unsigned char, 256> kRanks = makeRanks();

} // namespace

unsigned char ByteRank(unsigned char byte, bool foldCase) {
    if (foldCase && byte >= 'A' && byte <= 'Z')
        byte |= 0x20;
    return kRanks[byte];
}

} // namespace vantorel
