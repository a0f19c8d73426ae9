// The file name of the object that holds an address, as the registries name a
// declaration's module. The oracle is dladdr, asked for each address alone.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/records/SerializableDataDeclarations.h"

namespace {

using Kestrix::BaseGame::SerializableDataDeclarations;

// dladdr returns zero for an address in no loaded object, which becomes an empty name here.
// Otherwise the text after the last slash is kept, so "/usr/lib/libx.so.1" gives "libx.so.1", and
// a path without a slash is returned whole.
std::string ThroughDladdr(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Exists for its address, which lies in the test executable; it is not called.
int InThisProgram() { return 7; }

TEST(ModuleNameTest, EachAddressIsNamedByTheObjectThatHoldsItAsDladdrNamesIt) {
  auto heap = std::make_unique<int>(1);
  const struct {
    const char* name;
    const void* address;
  } cases[] = {
      {"the test program", reinterpret_cast<const void*>(&InThisProgram)},
      {"the record library", reinterpret_cast<const void*>(&SerializableDataDeclarations::ModuleOf)},
      {"the C library", reinterpret_cast<const void*>(&std::fputs)},
      {"gtest", reinterpret_cast<const void*>(&testing::UnitTest::GetInstance)},
      {"the heap, in no object", heap.get()},
  };
  // Twice: the second time from what the first kept.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(SerializableDataDeclarations::ModuleOf(c.address), ThroughDladdr(c.address))
          << c.name << ", round " << round;
  // Two empty answers would also agree in the loop above, so this makes sure that a real name was
  // found.
  EXPECT_FALSE(SerializableDataDeclarations::ModuleOf(reinterpret_cast<const void*>(&InThisProgram)).empty());
  EXPECT_EQ(SerializableDataDeclarations::ModuleOf(heap.get()), "");
}

TEST(ModuleNameTest, AnObjectLoadedAfterTheFirstQuestionIsFoundToo) {
  // Asking once before loading gives the lookup a chance to keep its view of the loaded objects,
  // which the library opened next is not part of.
  ASSERT_FALSE(SerializableDataDeclarations::ModuleOf(reinterpret_cast<const void*>(&InThisProgram)).empty());
  void* library = dlopen("libqrencode.so.4", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const void* symbol = dlsym(library, "QRcode_encodeString");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(SerializableDataDeclarations::ModuleOf(symbol), "libqrencode.so.4");
  EXPECT_EQ(SerializableDataDeclarations::ModuleOf(symbol), ThroughDladdr(symbol));
  // Closing may unmap the library, so it has to wait until both questions about the symbol's
  // address are answered.
  dlclose(library);
}

}  // namespace
