#pragma once
// Small WAV files written by the tests themselves.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vandrel::test {

// Little-endian bytes of a WAV file, built field by field so tests can also damage them.
struct WavBytes {
  std::vector<std::uint8_t> bytes;
  void tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  void u16(std::uint32_t v) {
    bytes.push_back(std::uint8_t(v & 0xFF));
    bytes.push_back(std::uint8_t((v >> 8) & 0xFF));
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void f32(float f) {
    std::uint32_t v;
    static_assert(sizeof v == sizeof f);
    std::memcpy(&v, &f, sizeof v);
    u32(v);
  }
};

// A canonical file: RIFF header, fmt chunk, data chunk of the given sample bytes.
inline WavBytes wavFile(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
  WavBytes w;
  w.tag("RIFF");
  w.u32(static_cast<std::uint32_t>(36 + data.size()));
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(16);
  w.u16(static_cast<std::uint32_t>(format));
  w.u16(static_cast<std::uint32_t>(channels));
  w.u32(static_cast<std::uint32_t>(rate));
  w.u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  w.u16(static_cast<std::uint32_t>(channels * bits / 8));
  w.u16(static_cast<std::uint32_t>(bits));
  w.tag("data");
  w.u32(static_cast<std::uint32_t>(data.size()));
  w.bytes.insert(w.bytes.end(), data.begin(), data.end());
  return w;
}

inline std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
  WavBytes w;
  for (std::int16_t s : samples) w.u16(static_cast<std::uint16_t>(s));
  return w.bytes;
}

// A file in a per-process temporary folder, removed with the object.
class TempWav {
 public:
  TempWav(const std::string& name, const std::vector<std::uint8_t>& bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("vandrel-" + std::to_string(::getpid()) + "-" + name)) {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~TempWav() { std::filesystem::remove(path_); }
  TempWav(const TempWav&) = delete;
  TempWav& operator=(const TempWav&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vandrel::test
