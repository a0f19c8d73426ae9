/*
 * Holds what one request sends and works out its final url, body and progress. The method decides
 * where data goes: query fields count only for GET and the raw body only for POST.
 */
#include "clientsdk/transport/HttpRequest.h"

namespace Kestrix::ClientSDK {

HttpRequest::HttpRequest(std::string url, MethodType method, Kestrix::BaseGame::Nullable<std::string> rawData)
    : url(std::move(url)), method(method), rawData(std::move(rawData)) {}

// A GET for "/a" with k=v and a none-valued k2 gives "/a?k=v&k2".
std::string HttpRequest::Url() const { return method == MethodType::GET ? url + GetFieldString() : url; }

std::string HttpRequest::RawData() const {
  return method == MethodType::POST ? rawData.value_or(std::string()) : std::string();
}

void HttpRequest::AddField(const std::string& key, Kestrix::BaseGame::Nullable<std::string> value) {
  fields.Set(key, std::move(value));
}

std::string HttpRequest::GetFieldString() const {
  if (fields.empty()) return std::string();
  std::string text = "?";
  bool first = true;
  for (const auto& [key, value] : fields) {
    if (!first) text += '&';
    first = false;
    text += key;
    if (value) text += "=" + *value;
  }
  return text;
}

float HttpRequest::GetDownloadProgress() const {
  if (isCompleted) return 1.0f;
  // Covers the initial -1 and a length of 0, which would divide by zero; 50 of 200 bytes give
  // 0.25.
  if (totalBytes <= 0) return 0.0f;
  return static_cast<float>(downloadBytes) / static_cast<float>(totalBytes);
}

}  // namespace Kestrix::ClientSDK
