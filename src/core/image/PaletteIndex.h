#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <array>
#include <cstdint>

namespace arealyx {

// Colour to palette index for the writers (BMP, PNG): a small open-addressing table, with the last
// colour remembered because scans come in long runs of one colour.
class PaletteIndex {
public:
    explicit PaletteIndex(const QList<QRgb>& palette)
    {
        slots_.fill(kEmpty);
        for (int i = 0; i < palette.size(); ++i) {
            const std::uint32_t key = palette[i] & 0xFFFFFFu;
            std::uint32_t slot = Hash(key);
            while (slots_[slot] != kEmpty && keys_[slot] != key)
                slot = (slot + 1) & (kSlots - 1);
            if (slots_[slot] == kEmpty) { // the first of two equal entries wins
                keys_[slot] = key;
                slots_[slot] = static_cast<std::int16_t>(i);
            }
        }
    }

    // The palette index of a colour, or -1 when the palette lacks it.
    int Find(QRgb colour)
    {
        const std::uint32_t key = colour & 0xFFFFFFu;
        if (key == lastKey_) return lastIndex_;
        std::uint32_t slot = Hash(key);
        while (slots_[slot] != kEmpty && keys_[slot] != key)
            slot = (slot + 1) & (kSlots - 1);
        lastKey_ = key;
        lastIndex_ = slots_[slot];
        return lastIndex_;
    }

    bool CoversAll(const QImage& pixels)
    {
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                if (Find(line[x]) < 0) return false;
        }
        return true;
    }

private:
    static constexpr std::uint32_t kSlots = 1024; // four times the largest palette
    static constexpr std::int16_t kEmpty = -1;
    static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> 22; }

    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::int16_t, kSlots> slots_{};
    std::uint32_t lastKey_ = 0xFFFFFFFFu; // never a colour: colours have 24 bits
    int lastIndex_ = -1;
};

} // namespace arealyx
