#pragma once

#include <string>
#include <vector>

namespace Orvo {

using IccBytes = std::vector<unsigned char>;

// One piece of a profile that a JPEG carries in its APP2 segments: its number, the count of
// pieces it says there are, and its bytes.
struct IccChunk {
    int number = 0;
    int count = 0;
    IccBytes bytes;
};

// The profile that the chunks make: chunks numbered 1 to N of N, each number once, that make a
// whole profile (checkIccProfile). A file may carry the profile more than once, one copy after
// the other: a number that comes again starts another copy, and the first whole copy is the
// profile. False, with `why` filled, when no copy makes a whole profile (numbers missing, 0 of 0,
// every copy damaged).
bool joinIccChunks(const std::vector<IccChunk>& chunks, IccBytes* profile, std::string* why);

// Whether `profile` is a whole ICC profile: its header says it is one, and states a size that its
// bytes hold; bytes beyond that size are padding and go. False, with `why` filled, for a damaged one.
bool checkIccProfile(IccBytes* profile, std::string* why);

} // namespace Orvo
