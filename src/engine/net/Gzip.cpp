#include "engine/net/Gzip.h"

#include <zlib.h>

#include <climits>
#include <stdexcept>

namespace engine::net {

namespace {

struct Inflater {
  z_stream stream{};
  Inflater() {
    // 16 + window bits: a gzip header and trailer only, no raw or zlib streams.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("gzip: cannot start zlib");
  }
  ~Inflater() { inflateEnd(&stream); }
};

}  // namespace

std::string GzipDecode(std::string_view data) {
  // No bytes at all is an empty body, not a broken stream.
  if (data.empty()) return {};
  if (data.size() > UINT_MAX) throw std::runtime_error("gzip: input too large");
  Inflater inflater;
  z_stream& z = inflater.stream;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());

  std::string out;
  char block[4096];
  bool ended = false;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    int rc = inflate(&z, Z_NO_FLUSH);
    out.append(block, sizeof block - z.avail_out);
    if (rc == Z_STREAM_END) {
      ended = true;
      if (z.avail_in == 0) break;
      // Another member follows.
      if (inflateReset(&z) != Z_OK) throw std::runtime_error("gzip: cannot restart zlib");
      ended = false;
      continue;
    }
    if (rc == Z_OK) continue;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // input ran out mid-stream
    throw std::runtime_error(std::string("gzip: ") + (z.msg ? z.msg : "broken stream"));
  }
  if (!ended) throw std::runtime_error("gzip: the stream is cut short");
  return out;
}

}  // namespace engine::net
