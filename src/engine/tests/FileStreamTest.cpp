/*
 * Drives a read-only FileStream over a small temporary file, checking returned counts and
 * positions after each step, then the errors for wrong use and for paths that cannot be read. The
 * steps build on each other, because every read or seek moves the shared position.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ios>
#include <string>

#include "engine/io/FileStream.h"
#include "engine/tests/TestSupport.h"

namespace {

TEST(FileStream, ReadsAndSeeksAnExistingFile) {
  engine::test::TempDir dir;
  const auto path = dir.path() / "bytes.bin";
  std::ofstream(path, std::ios::binary) << "0123456789";
  engine::FileStream stream(path);
  EXPECT_TRUE(stream.CanRead());
  EXPECT_TRUE(stream.CanSeek());
  EXPECT_FALSE(stream.CanWrite());
  EXPECT_EQ(stream.Length(), 10);

  uint8_t buffer[8] = {};
  // The arguments are buffer, offset into the buffer and count, so the four bytes land at buffer +
  // 2.
  EXPECT_EQ(stream.Read(buffer, 2, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 2), 4), "0123");
  EXPECT_EQ(stream.Position(), 4);
  // Three back from the end of 10 bytes is position 7, which leaves "789" for the next read.
  EXPECT_EQ(stream.Seek(-3, engine::SeekOrigin::End), 7);
  EXPECT_EQ(stream.Read(buffer, 0, 8), 3);  // only what is left
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "789");
  EXPECT_EQ(stream.Read(buffer, 0, 8), 0);
  EXPECT_EQ(stream.Seek(2, engine::SeekOrigin::Begin), 2);
  EXPECT_EQ(stream.Seek(1, engine::SeekOrigin::Current), 3);
  EXPECT_THROW(stream.SetPosition(-1), std::out_of_range);
  EXPECT_THROW(stream.Write(buffer, 0, 1), std::runtime_error);

  stream.Close();
  // Closing twice is allowed; reading after that throws instead of returning 0, which would look
  // like the end of the file.
  stream.Close();
  EXPECT_TRUE(stream.closed());
  EXPECT_FALSE(stream.CanRead());
  EXPECT_THROW(stream.Read(buffer, 0, 1), std::runtime_error);
}

TEST(FileStream, RefusesWhatIsNoReadableFile) {
  engine::test::TempDir dir;
  EXPECT_THROW(engine::FileStream(dir.path() / "missing"), std::ios_base::failure);
  // On POSIX systems a folder can be opened for reading, so it is a case of its own beside the
  // missing path.
  EXPECT_THROW(engine::FileStream(dir.path()), std::ios_base::failure);
}

}  // namespace
