#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "richtext/rtf_tokenizer.h"

// A {\pict} group as it is read: the picture's format, its data as hex digits or \bin
// bytes, and the size it is shown at. Tolerant: characters other than hex digits and an
// odd digit left over are passed over; sizes as large as the file likes do not overflow.
namespace qb::rich {

class RtfPicture {
public:
    // Words inside {\pict}: the format and the sizes; other words are passed over.
    void word(const RtfToken& t);
    void addHex(std::span<const uint8_t> digits) { hex_.append(digits.begin(), digits.end()); }
    void addBinary(std::span<const uint8_t> bytes) {
        binary_.insert(binary_.end(), bytes.begin(), bytes.end());
    }

    // The picture class of the model that reads the data.
    const std::string& className() const { return className_; }
    // The data as the file a picture reader expects (a bare bitmap gets a file header);
    // empty when the group held none.
    std::vector<uint8_t> fileBytes() const;
    // Pixels the picture is shown at, from its goal size and scale; 0 when not given.
    int shownWidth() const { return shownPixels(goalWidth_, scaleX_); }
    int shownHeight() const { return shownPixels(goalHeight_, scaleY_); }

private:
    static int shownPixels(int goal, int scale);

    std::string className_ = "TMetafile";
    std::string hex_;
    std::vector<uint8_t> binary_;
    bool dib_ = false;
    int goalWidth_ = 0, goalHeight_ = 0;
    int scaleX_ = 100, scaleY_ = 100;
};

}  // namespace qb::rich
