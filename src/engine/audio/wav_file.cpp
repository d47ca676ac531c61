/*
 * Turns WAV bytes into float clips and clips back into 16-bit WAV bytes. Reading walks the RIFF
 * chunks in order: a fmt chunk has to be accepted before the data chunk is decoded, the first data
 * chunk ends the walk, and other chunks are skipped. Malformed or unsupported input comes back as
 * an error message, to which the file reader adds the path. Multi-byte values are put together and
 * taken apart byte by byte in little-endian order, so the host's byte order does not matter.
 */
#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace vandrel::engine {
namespace {

constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Neither this nor u32 checks bounds; callers make sure that the bytes exist.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
  std::uint16_t code = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Accepts only formats that decodeSample can handle. The checks on channels, bits and block size
// together guarantee a nonzero blockAlign, which parseWav divides by.
Result<Format> readFormat(std::span<const std::uint8_t> chunk) {
  if (chunk.size() < 16) return fail("the fmt chunk is shorter than 16 bytes");
  Format f;
  f.code = u16(chunk, 0);
  f.channels = u16(chunk, 2);
  std::uint32_t rate = u32(chunk, 4);
  f.blockAlign = u16(chunk, 12);
  f.bits = u16(chunk, 14);
  if (f.code == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (chunk.size() < 26) return fail("the extensible fmt chunk is too short");
    f.code = u16(chunk, 24);
  }
  if (f.code != kFormatPcm && f.code != kFormatFloat)
    return fail("unsupported sample format " + std::to_string(f.code) + " (only PCM and float)");
  if (f.code == kFormatPcm && f.bits != 16)
    return fail("unsupported PCM sample size of " + std::to_string(f.bits) + " bits");
  if (f.code == kFormatFloat && f.bits != 32)
    return fail("unsupported float sample size of " + std::to_string(f.bits) + " bits");
  if (f.channels < 1 || f.channels > 2)
    return fail("unsupported channel count " + std::to_string(f.channels));
  if (rate < 1000 || rate > 384000) return fail("unsupported sample rate " + std::to_string(rate));
  f.sampleRate = static_cast<int>(rate);
  // Stereo 16-bit needs 2 * 16 / 8 = 4 bytes per frame; packed or padded layouts that differ are
  // refused, since samples are read back to back.
  if (f.blockAlign != f.channels * f.bits / 8) return fail("the block size does not match the sample format");
  return f;
}

float decodeSample(const Format& f, std::span<const std::uint8_t> data, std::size_t at) {
  // The cast restores the sign: bytes 00 80 give 0x8000, which is -32768 and decodes to -1.0,
  // while 32767 decodes to just under 1.0.
  if (f.code == kFormatPcm) return float(static_cast<std::int16_t>(u16(data, at))) / 32768.0f;
  std::uint32_t bits = u32(data, at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  // Tested before the clamp, which would let NaN through and turn an infinity into full volume.
  if (!std::isfinite(value)) return 0.0f;
  return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

Result<SoundClip> parseWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
    return fail("not a RIFF/WAVE file");
  // Chunks are read within the smaller of the RIFF size and the real size.
  std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t(u32(bytes, 4)) + 8);
  std::size_t at = 12;
  Result<Format> format = fail("no fmt chunk before the data");
  bool haveFormat = false;
  while (at + 8 <= end) {
    std::size_t size = u32(bytes, at + 4);
    std::size_t body = at + 8;
    // Comparing with the remaining space avoids adding an untrusted size to an offset; the loop
    // condition already ensures body <= end, so the subtraction cannot wrap.
    if (size > end - body) return fail("a chunk runs past the end of the file");
    auto chunk = bytes.subspan(body, size);
    if (tagIs(bytes, at, "fmt ")) {
      format = readFormat(chunk);
      if (!format.ok()) return fail(format.error());
      haveFormat = true;
    } else if (tagIs(bytes, at, "data")) {
      if (!haveFormat) return fail(format.error());
      const Format& f = format.value();
      SoundClip clip;
      clip.channels = f.channels;
      clip.sampleRate = f.sampleRate;
      // Ten data bytes of 4-byte frames give 2 frames, and the last 2 bytes are ignored.
      std::size_t frames = size / static_cast<std::size_t>(f.blockAlign);  // a partial last frame is dropped
      std::size_t count = frames * static_cast<std::size_t>(f.channels);
      clip.samples.resize(count);
      std::size_t step = static_cast<std::size_t>(f.bits / 8);
      for (std::size_t i = 0; i < count; ++i) clip.samples[i] = decodeSample(f, chunk, i * step);
      return clip;
    }
    // The padding byte is not counted in the chunk's size: a 5-byte body is followed by the next
    // header 6 bytes on.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

Result<SoundClip> readWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail("cannot open " + path);
  // The stream was opened at its end, so the position is the file size, known before any memory is
  // reserved.
  std::streamoff size = in.tellg();
  if (size < 0) return fail("cannot read " + path);
  if (static_cast<std::size_t>(size) > kMaxFileBytes) return fail(path + " is too large for a sound file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return fail("cannot read " + path);
  auto parsed = parseWav(bytes);
  if (!parsed.ok()) return fail(path + ": " + parsed.error());
  parsed->name = path;
  return parsed;
}

std::vector<std::uint8_t> encodeWav16(const SoundClip& clip) {
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::uint32_t v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  std::uint32_t channels = static_cast<std::uint32_t>(clip.channels);
  std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  tag("RIFF");
  // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk with its header, 8
  // for the data header, then the samples.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(kFormatPcm);
  put16(channels);
  put32(static_cast<std::uint32_t>(clip.sampleRate));
  put32(static_cast<std::uint32_t>(clip.sampleRate) * channels * 2);
  put16(channels * 2);
  put16(16);
  tag("data");
  put32(dataBytes);
  for (float s : clip.samples) {
    float c = std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1.0 within int16 range. Decoding divides by 32768, so a full-scale
    // sample returns as about 0.99997.
    auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
    put16(static_cast<std::uint16_t>(v));
  }
  return out;
}

}  // namespace vandrel::engine
