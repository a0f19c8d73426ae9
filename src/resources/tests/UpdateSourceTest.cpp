/*
 * Checks how built-in content is compared with what is installed, which zips are queued for it,
 * and how several sources merge into one. Each Install::Run makes a new CombinedUpdateSource and
 * takes it through Initialize, Verify, MakeDownloadList and Update in that order, while the local
 * manifest carries over from run to run. Zips that finish call back into Record, which enters
 * their resources in that manifest; removals happen between Verify and the download list.
 * ChoiceSource leaves the file work out and tests only the choice between single zips and a group
 * zip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/manifest/LocalResourceManifest.h"
#include "resources/manifest/ManifestException.h"
#include "resources/paths/ContentPathGuard.h"
#include "resources/update/CombinedUpdateSource.h"
#include "resources/update/StreamingAssetsZipUpdateSource.h"
#include "resources/update/UpdateSourceHelper.h"
#include "ContentTestSupport.h"
#include "ResourcesTestSupport.h"
#include "ZipTestSupport.h"

namespace fs = std::filesystem;
namespace RM = Vantorel::Kelt::ResourceManagement;
using Op = RM::UpdateDetailsElement::OperatorType;
using RM::EncryptType;

namespace {

// The size of 1 equals the size given to the entries of the latest manifest in ManifestDiff, so
// size never tells two entries apart there.
RM::LocalResourceData Installed(const std::string& name, const std::string& hash, bool deletable = true) {
  RM::LocalResourceData data;
  data.hash = hash;
  data.size = 1;
  data.path = "_Documents_/Android/" + name;
  data.deletable = deletable;
  return data;
}

// Keys the operators by name so a test can compare the whole set at once: an unexpected element
// fails it just as a missing one does. The order of GetAll is lost here.
std::map<std::string, Op> Elements(const RM::UpdateDetails& details) {
  std::map<std::string, Op> found;
  for (const auto& name : details.GetAll()) found[name] = details.Get(name)->operatorType;
  return found;
}

using ResourcesTest::BuildContent;
using ResourcesTest::Content;

// The facade's install road, as far as the sources take part in it.
struct Install {
  explicit Install(ResourcesTest::DataFolderFixture& folders) : folders(folders) {}

  // Plays one start of the program. The returned reference comes from combined, which the next Run
  // replaces, so a test reads it before running again. The order of the folders matters, because a
  // later source wins a tie.
  RM::UpdateDetails& Run(std::vector<fs::path> readOnlyFolders) {
    combined = std::make_shared<RM::CombinedUpdateSource>();
    for (const auto& folder : readOnlyFolders) {
      // The callback reaches Record, which reads combined, so combined has to be set before a zip
      // can end.
      auto source = std::make_shared<RM::StreamingAssetsZipUpdateSource>(
          folder.string(), "Android", folders.persistent().string(), nullptr,
          [this](const std::string& zip) { Record(zip); });
      combined->Append(source);
    }
    EXPECT_TRUE(runner.RunToEnd(combined->Initialize()));
    RM::UpdateDetails& details = combined->Verify(local);
    for (const auto& name : details.GetAll()) {
      auto element = details.Get(name);
      // Both operators are handled alike. If ContentFile yields no path, only the manifest entry
      // goes; if the file is already missing, fs::remove just returns false. The loop walks the
      // names in details, so removing entries from local does not disturb it.
      if (element->operatorType == Op::Delete || element->operatorType == Op::Remove) {
        if (auto file = RM::ContentPathGuard::ContentFile(local.GetPath(name))) fs::remove(*file);
        local.resources.Remove(name);
      }
    }
    combined->MakeDownloadList();
    EXPECT_TRUE(runner.RunToEnd(combined->Update()));
    // The version moves up even when some zips failed, because the next Verify finds their
    // resources by entry and hash. With no manifest, or an older one, it stays: installed 3
    // against built-in 2 remains 3.
    if (combined->Manifest() && combined->version() >= local.Version()) local.SetVersion(combined->version());
    return details;
  }

  // The end handler: every resource the zip brought is installed.
  void Record(const std::string& zip) {
    ++ended[zip];
    // Find has to hit here: groupRes is keyed by zip name, for single zips as well as for groups,
    // and lists what each zip brings. Hash, size and path come from the combined source, so the
    // next Verify sees matching hashes and asks for nothing.
    for (const auto& name : *combined->GetUpdateDetails().groupRes.Find(zip)) {
      RM::LocalResourceData data(RM::ResourceData{combined->GetHash(name), combined->GetSize(name),
                                                  combined->GetEncryptType(name)});
      data.path = combined->GetPath(name);
      data.deletable = combined->GetDeletable(name);
      local.Set(name, data);
    }
  }

  ResourcesTest::DataFolderFixture& folders;
  ResourcesTest::RoutineRunner runner;
  std::shared_ptr<RM::CombinedUpdateSource> combined;
  // Lives across runs while combined does not, so it plays the part of the manifest kept between
  // two starts.
  RM::LocalResourceManifest local;
  // Counts by zip name how often the end handler ran. It adds up over runs, so a test clears it
  // before a run it wants to judge alone.
  std::map<std::string, int> ended;
};

// A zip source whose zip manifest and details a test sets directly.
class ChoiceSource : public RM::StreamingAssetsZipUpdateSource {
 public:
  ChoiceSource() : StreamingAssetsZipUpdateSource("/ro", "Android", "/persistent") {}
  void Zip(const std::string& name, uint64_t size) { zipManifest.zips.Set(name, {name + ".zip", size}); }
  // With changed false the resource is known to zipInfo but gets no element, as if it were already
  // installed and up to date.
  void Resource(const std::string& name, std::string single, std::string group, bool changed = true) {
    zipManifest.zipInfo.Set(name, {std::move(single), std::move(group)});
    if (!changed) return;
    auto element = std::make_shared<RM::UpdateDetailsElement>();
    element->name = name;
    element->updateType = RM::UpdateDetailsElement::Extract;
    details.Add(element);
  }
  std::vector<std::string> Queued() {
    MakeDownloadList();
    std::vector<std::string> names;
    for (const auto& info : details.downloadList) names.push_back(info.name);
    return names;
  }
};

}  // namespace

TEST(ManifestDiff, ElementsByCase) {
  ResourcesTest::DataFolderFixture folders;
  engine::test::LogCapture log;
  RM::LocalResourceManifest local;
  for (const char* name : {"same", "changed", "dropped", "kept.static", "outside"}) {
    // The hash is made from the name here and again for the latest manifest, so "same" has h-same
    // on both sides. Only kept.static is stored as not deletable.
    local.Set(name, Installed(name, std::string("h-") + name, std::string(name) != "kept.static"));
    folders.Write(folders.content() / name, "x");
  }
  local.Set("gone", Installed("gone", "h-gone"));  // its file was deleted by hand
  local.Set("gone.dropped", Installed("gone.dropped", "h"));
  // A stored path that leaves the content folder counts as missing and is never deleted.
  local.Get("outside").path = "_Documents_/Android/../outside";
  folders.Write(folders.persistent() / "outside", "x");

  RM::ResourceManifest latest;
  for (const char* name : {"new", "same", "changed", "gone", "outside"}) latest.Set(name, {std::string("h-") + name, 1});
  // Differs from the installed h-changed in letter case only. An Update is still expected, so the
  // hash comparison is case-sensitive.
  latest.Set("changed", {"H-CHANGED", 1});

  auto details = RM::UpdateSourceHelper::Verify(local, latest);
  // The hashes of gone and outside match, and they are updated only because their files do not
  // count as present. For names no longer in latest, Delete needs both the deletable flag and an
  // existing file: kept.static lacks the first and gone.dropped the second, so both become Remove.
  EXPECT_EQ(Elements(details), (std::map<std::string, Op>{{"new", Op::Add},
                                                          {"changed", Op::Update},
                                                          {"gone", Op::Update},
                                                          {"outside", Op::Update},
                                                          {"dropped", Op::Delete},
                                                          {"kept.static", Op::Remove},
                                                          {"gone.dropped", Op::Remove}}));
  EXPECT_EQ(details.GetAll().front(), "new");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "useless dropped"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "useless kept.static"));
}

TEST(GroupChoice, SinglesOrTheGroup) {
  struct Case {
    const char* name;
    uint64_t sizeA, sizeB;
    bool aHasSingle;
    std::vector<std::string> queued;
  };
  // The group zip is 100 in each case. Singles of 30 + 40 = 70 beat it, while 60 + 40 = 100 is a
  // tie and goes to the group. In the last case A has no single zip, so the group is needed
  // whatever B's single would cost.
  for (const Case& c : std::vector<Case>{{"singles smaller", 30, 40, true, {"a", "b"}},
                                         {"singles as large", 60, 40, true, {"g"}},
                                         {"a member without a single zip", 30, 40, false, {"g"}}}) {
    SCOPED_TRACE(c.name);
    ChoiceSource source;
    source.Zip("g", 100);
    source.Zip("a", c.sizeA);
    source.Zip("b", c.sizeB);
    source.Resource("A", c.aHasSingle ? "a" : "", "g");
    source.Resource("B", "b", "g");
    EXPECT_EQ(source.Queued(), c.queued);
    // The group lists both members even when their single zips were the ones queued.
    EXPECT_EQ(source.GetUpdateDetails().groupRes.Find("g")->size(), 2u);
  }

  // A grouped resource's single zip is queued once, by its group's choice only.
  ChoiceSource source;
  source.Zip("g", 100);
  source.Zip("a", 30);
  source.Zip("alone", 5);
  source.Resource("A", "a", "g");
  // B has no single zip, which would force the group if it counted. As it is unchanged it does
  // not, and A's 30 is weighed alone against 100.
  source.Resource("B", "", "g", false);
  source.Resource("C", "alone", "");
  EXPECT_EQ(source.Queued(), (std::vector<std::string>{"a", "alone"}));
  EXPECT_EQ(source.GetUpdateDetails().downloadList.front().path, "a.zip");
  // The queued entry takes its path from the zip manifest but not its size: 0, although 30 is
  // listed.
  EXPECT_EQ(source.GetUpdateDetails().downloadList.front().size, 0u);

  ChoiceSource unknown;
  unknown.Resource("A", "a", "");
  EXPECT_THROW(unknown.Queued(), RM::ManifestException);  // zip "a" is not listed
  ChoiceSource noInfo;
  // A names neither a single zip nor a group, and Z below gets an element without any zipInfo
  // entry.
  noInfo.Resource("A", "", "");
  noInfo.GetUpdateDetails().Add(std::make_shared<RM::UpdateDetailsElement>(RM::UpdateDetailsElement{"Z", Op::Add, RM::UpdateDetailsElement::Extract}));
  EXPECT_THROW(noInfo.Queued(), RM::ManifestException);
}

TEST(BuiltInContent, InstallRoad) {
  ResourcesTest::DataFolderFixture folders;
  // The fields are the name, the file's text, the single zip and the group zip, empty for none.
  // The hash follows from the text, so "ui-1" is expected as h-ui-1.
  const std::vector<Content> v1 = {{"ui", "ui-1", "ui", "base"},
                                   {"story/ep1", "ep1-1", "ep1", "base"},
                                   {"old", "old-1", "old", ""}};
  BuildContent(folders.readOnly(), 3, v1);
  Install install(folders);

  // First start: everything is added and extracted.
  auto& first = install.Run({folders.readOnly()});
  EXPECT_EQ(Elements(first), (std::map<std::string, Op>{{"ui", Op::Add}, {"story/ep1", Op::Add}, {"old", Op::Add}}));
  EXPECT_EQ(folders.Read(folders.content() / "story" / "ep1"), "ep1-1");
  EXPECT_EQ(install.local.Version(), 3u);
  EXPECT_EQ(install.local.GetPath("story/ep1"), "_Documents_/Android/story/ep1");
  EXPECT_EQ(install.local.GetHash("ui"), "h-ui-1");
  EXPECT_TRUE(install.local.GetDeletable("old"));
  EXPECT_FALSE(fs::exists(folders.cache() / "flTemp"));

  // Unchanged: nothing to do.
  install.ended.clear();
  EXPECT_TRUE(install.Run({folders.readOnly()}).GetAll().empty());
  EXPECT_TRUE(install.ended.empty());

  // A file deleted by hand comes back from its zip.
  fs::remove(folders.content() / "ui");
  // The manifest still holds the right hash, so it is the missing file alone that makes this an
  // Update, not an Add.
  EXPECT_EQ(Elements(install.Run({folders.readOnly()})), (std::map<std::string, Op>{{"ui", Op::Update}}));
  EXPECT_EQ(folders.Read(folders.content() / "ui"), "ui-1");

  // A resource dropped from the built-in manifest: deleted, fetched from nowhere.
  BuildContent(folders.readOnly(), 3, {v1[0], v1[1]});
  install.ended.clear();
  auto& dropped = install.Run({folders.readOnly()});
  EXPECT_EQ(Elements(dropped), (std::map<std::string, Op>{{"old", Op::Delete}}));
  EXPECT_EQ(dropped.Get("old")->updateType, RM::UpdateDetailsElement::Redirect);
  EXPECT_TRUE(install.ended.empty());
  EXPECT_FALSE(fs::exists(folders.content() / "old"));
  EXPECT_FALSE(install.local.Contains("old"));

  // An older built-in version asks for nothing.
  BuildContent(folders.readOnly(), 2, {{"ui", "ui-0", "ui", ""}});
  EXPECT_TRUE(install.Run({folders.readOnly()}).GetAll().empty());
  EXPECT_EQ(install.local.Version(), 3u);
  EXPECT_EQ(folders.Read(folders.content() / "ui"), "ui-1");
}

TEST(BuiltInContent, FailedZipsAreNotRecorded) {
  ResourcesTest::DataFolderFixture folders;
  // The zip of "story" is missing from the package.
  BuildContent(folders.readOnly(), 5, {{"ui", "ui-5", "ui", ""}, {"story", "s-5", "story", ""}}, {"story"});
  Install install(folders);
  install.Run({folders.readOnly()});
  // One failed zip neither stops the other nor keeps the routine from ending; it just never
  // reaches the end handler.
  EXPECT_EQ(install.ended, (std::map<std::string, int>{{"ui", 1}}));
  EXPECT_TRUE(install.local.Contains("ui"));
  EXPECT_FALSE(install.local.Contains("story"));

  // The next start fetches it again once it is there.
  BuildContent(folders.readOnly(), 5, {{"ui", "ui-5", "ui", ""}, {"story", "s-5", "story", ""}});
  // Only story is asked for. The local version is already 5, but ui has its entry and file while
  // story was never recorded.
  EXPECT_EQ(Elements(install.Run({folders.readOnly()})), (std::map<std::string, Op>{{"story", Op::Add}}));
  EXPECT_EQ(folders.Read(folders.content() / "story"), "s-5");

  // Without Android.zip nothing changes: no manifest, no elements, the local manifest as it was.
  // Manifests left in flTemp by an interrupted run are never read.
  fs::remove(folders.readOnly() / "Android" / "Android.zip");
  // If this leftover were read, its version 9 with no resources would turn ui and story into
  // removals and raise the local version.
  folders.Write(folders.cache() / "flTemp" / "Android.fl", R"({"Version":9,"resources":{}})");
  const std::string before = install.local.ToJson();
  EXPECT_TRUE(install.Run({folders.readOnly()}).GetAll().empty());
  EXPECT_EQ(install.combined->Manifest(), nullptr);
  EXPECT_EQ(install.local.ToJson(), before);
  EXPECT_TRUE(fs::exists(folders.content() / "story"));

  // A damaged content zip is not recorded either.
  BuildContent(folders.readOnly(), 6, {{"ui", "ui-6", "ui", ""}, {"story", "s-5", "story", ""}});
  // Begins like a zip's local file header, but no valid archive follows. The text of story is the
  // same as before, so ui is the only element.
  folders.Write(folders.readOnly() / "Android" / "zips" / "ui.zip", "PK\x03\x04 not a zip");
  install.ended.clear();
  EXPECT_EQ(Elements(install.Run({folders.readOnly()})), (std::map<std::string, Op>{{"ui", Op::Update}}));
  EXPECT_TRUE(install.ended.empty());
  // Keeping the old hash matters: it still differs from h-ui-6, so a later start sees ui as an
  // Update again.
  EXPECT_EQ(install.local.GetHash("ui"), "h-ui-5");
}

TEST(CombinedSources, MergeByVersionAndHash) {
  ResourcesTest::DataFolderFixture folders;
  const fs::path a = folders.readOnly() / "a", b = folders.readOnly() / "b";
  // Same highest version: the later source is chosen and only its resources count.
  BuildContent(a, 2, {{"x", "x-a", "x", ""}, {"y", "y-a", "y", ""}});
  // Only the first source has y. Since the second is chosen on the tie at version 2, y is not part
  // of the merged manifest and is never extracted.
  BuildContent(b, 2, {{"x", "x-b", "x", ""}});
  {
    Install same(folders);
    same.Run({a, b});
    EXPECT_EQ(same.combined->Manifest()->GetAll(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(same.combined->GetHash("x"), "h-x-b");
    EXPECT_FALSE(same.combined->Contains("y"));
    EXPECT_THROW(same.combined->GetPath("y"), RM::ManifestException);
    EXPECT_EQ(folders.Read(folders.content() / "x"), "x-b");
    EXPECT_FALSE(fs::exists(folders.content() / "y"));
  }

  // The newer source is chosen; a resource comes from the last source with its hash.
  ResourcesTest::DataFolderFixture other;
  const fs::path c = other.readOnly() / "c", d = other.readOnly() / "d";
  BuildContent(c, 4, {{"x", "x-1", "x", ""}, {"y", "y-c", "y", ""}});
  // The older source may still supply files for the chosen manifest: x has hash h-x-1 in both. It
  // cannot add resources, so z stays out.
  BuildContent(d, 1, {{"x", "x-1", "x", ""}, {"z", "z-d", "z", ""}});
  Install newer(other);
  newer.Run({c, d});
  EXPECT_EQ(newer.combined->version(), 4u);
  EXPECT_EQ(newer.combined->Manifest()->GetAll(), (std::vector<std::string>{"x", "y"}));
  // sourceDic holds the index of the supplying source in the order of Append. x maps to 1, the
  // version 1 source, although the version 4 source at index 0 was chosen.
  EXPECT_EQ(*static_cast<const RM::CombinedUpdateSource::CombinedResourceManifest*>(newer.combined->Manifest())
                 ->sourceDic.Find("x"),
            1);
  EXPECT_EQ(newer.local.Version(), 4u);
  EXPECT_EQ(other.Read(other.content() / "y"), "y-c");
  EXPECT_FALSE(fs::exists(other.content() / "z"));
}
