#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace arealyx::fuzz {

// One input through one reader. Returns normally for any input the reader refuses with a message;
// aborts when a property the program relies on does not hold.
using Body = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name; // the program's name and the folder of its seeds, dictionary and crashes
    Body body;
};

void FuzzBmp(const std::uint8_t* data, std::size_t size);
void FuzzJpeg(const std::uint8_t* data, std::size_t size);
void FuzzExif(const std::uint8_t* data, std::size_t size);
void FuzzPng(const std::uint8_t* data, std::size_t size);
void FuzzTiff(const std::uint8_t* data, std::size_t size);
void FuzzPnm(const std::uint8_t* data, std::size_t size);
void FuzzProfile(const std::uint8_t* data, std::size_t size);
void FuzzScanFrames(const std::uint8_t* data, std::size_t size);
void FuzzCliArguments(const std::uint8_t* data, std::size_t size);
void FuzzPdf(const std::uint8_t* data, std::size_t size);

// Every target, for the replay of the seeds and past crashes.
std::span<const Target> Targets();

} // namespace arealyx::fuzz
