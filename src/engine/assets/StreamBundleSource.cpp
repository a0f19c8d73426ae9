/*
 * Serves byte ranges from a seekable stream, borrowed or owned. Both constructors go through the
 * borrowing one, which takes length_ from the stream once. ReadAt then seeks for each call, and a
 * null stream_ marks the closed state that Close sets.
 */
#include "engine/assets/StreamBundleSource.h"

#include <algorithm>
#include <exception>

#include "engine/assets/AssetBundleException.h"

namespace engine {

StreamBundleSource::StreamBundleSource(Stream& stream) : stream_(&stream) {
  if (!stream.CanRead() || !stream.CanSeek())
    throw AssetBundleException(AssetBundleError::Unreadable, "Bundle stream cannot be read and sought");
  int64_t length = stream.Length();
  length_ = length > 0 ? static_cast<uint64_t>(length) : 0;
}

// The stream is checked before owned_ takes it; if that throws, the parameter still frees it.
// Moving the pointer does not move the stream, so stream_ stays valid.
StreamBundleSource::StreamBundleSource(std::unique_ptr<Stream> owned)
    : StreamBundleSource(*owned) {
  owned_ = std::move(owned);
}

std::string StreamBundleSource::ReadAt(uint64_t position, uint64_t count) {
  if (!stream_) throw AssetBundleException(AssetBundleError::Unloaded, "Bundle stream closed");
  if (position > length_ || count > length_ - position)
    throw AssetBundleException(AssetBundleError::Unreadable, "Read past the end of the bundle stream");
  std::string bytes(static_cast<size_t>(count), '\0');
  try {
    stream_->Seek(static_cast<int64_t>(position), SeekOrigin::Begin);
    uint64_t done = 0;
    // Read may give fewer bytes than asked, so this repeats until count is reached. Each request
    // is capped at 1 MiB, which keeps it within int.
    while (done < count) {
      int chunk = static_cast<int>(std::min<uint64_t>(count - done, 1u << 20));
      int got = stream_->Read(reinterpret_cast<uint8_t*>(bytes.data()) + done, 0, chunk);
      if (got <= 0) throw AssetBundleException(AssetBundleError::Unreadable, "Bundle stream ends early");
      done += static_cast<uint64_t>(got);
    }
  } catch (const AssetBundleException&) {
    throw;
  } catch (const std::exception& e) {
    throw AssetBundleException(AssetBundleError::Unreadable, std::string("Bundle stream failed: ") + e.what());
  }
  return bytes;
}

void StreamBundleSource::Close() {
  if (owned_) owned_->Close();
  owned_.reset();
  stream_ = nullptr;
}

}  // namespace engine
