/*
 * Turns the parsed "Vendle5.inf" and "Ravolt.inf" into a Settings value, and builds the file text
 * back from one; both directions walk SettingsLayout() in order. Reading tracks the current group
 * as Group entries go by, stores each key found through Store according to its field's variant
 * kind, reads lists through ReadList, and then applies the load rules in ReadSettings. Writing
 * walks the same layout into a PreferenceWriter, taking each key's text from ValueText and each
 * list from WriteList, so the written file follows the layout's order. WithOpenFilesOf rebuilds
 * only the group that holds the open-files list and splices it into the existing bytes.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <charconv>

#include "platform/text_values.h"
#include "settings/settings_keys.h"
#include "settings/value_forms.h"

namespace vendle {
namespace {

// Only these ten numbers are read. Higher numbers are ignored, and empty keys among them are
// dropped by ReadNonEmpty rather than ending the read.
constexpr int kRecentRead = 10;   // MRUFile0..9, FindWord0..9
constexpr int kProgramsRead = 10; // Ext0..9, Ravolt0..9
// New file lines are numbered from 1 to this, both when read and when written; text past the
// fiftieth line is not written.
constexpr int kNewFileLines = 50;
// ReadSettings clamps maxTabs to these bounds.
constexpr int kMinTabs = 5;
constexpr int kMaxTabs = 39;
constexpr int kLargestTabSize = 99;  // the most the settings window shows

// Merges the lambdas into one visitor, so a single std::visit handles every kind of field.
template <class... Ts>
struct Overload : Ts... {
  using Ts::operator()...;
};
// Lets Overload{...} deduce the lambdas' types from its arguments.
template <class... Ts>
Overload(Ts...) -> Overload<Ts...>;

// "base" followed by n, built in place: loading and saving name a few
// hundred numbered keys, and none needs an allocation of its own.
class NumberedKey {
 public:
  // The base is copied one byte per char16_t, so it must be ASCII. It is cut at 28 characters so
  // the digits always fit; for example NumberedKey("MRUFile", 3) gives "MRUFile3", size 8.
  NumberedKey(const char* base, int n) {
    while (*base && size_ < kRoom - 12) text_[size_++] = char16_t(*base++);
    // Twelve places hold any 32-bit int with its sign, so to_chars does not run out of room here.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    for (const char* d = digits; d != end; ++d) text_[size_++] = char16_t(*d);
  }
  // The view points into this object, so it is valid only while the temporary NumberedKey lives,
  // which is the full expression of each call.
  operator QStringView() const { return QStringView(text_, size_); }

 private:
  static constexpr qsizetype kRoom = 40;
  // The text is not null-terminated; size_ alone marks its end.
  char16_t text_[kRoom];
  qsizetype size_ = 0;
};

// Stores a value read in its form into its field.
void Store(Settings& s, const LayoutEntry& e, const QString& value) {
  // Fields with no member (monostate) are read and dropped. Unquoted strings lose every '"' in
  // them, not only the enclosing ones.
  std::visit(Overload{
                 [](std::monostate) {},
                 [&](QString Settings::*m) {
                   s.*m = value;
                   if (e.form == ValueForm::Unquoted) (s.*m).remove(u'"');
                 },
                 [&](int Settings::*m) {
                   // Minutes-form keys are stored as seconds; ValueText converts them back when
                   // writing.
                   s.*m = e.form == ValueForm::Minutes ? MinutesToSeconds(ParseInt32(value)) : ParseInt32(value);
                 },
                 [&](qint64 Settings::*m) { s.*m = ParseAtol(value); },
                 [&](WindowField w) { (s.*w.rect).*w.part = ParseInt32(value); },
                 [&](ColourField c) { s.colours[std::size_t(c.slot)] = ParseColour(value); },
                 [&](ReferenceField r) { s.externalReferences[std::size_t(r.index)] = value; },
             },
             e.field);
}

// Built once on first use. It serves as the reference for UnlessDefault strings and for resetting
// the character sets.
const Settings& Defaults() {
  static const Settings defaults;
  return defaults;
}

// The written text of a key, or nothing when it is not written.
std::optional<QString> ValueText(const Settings& s, const LayoutEntry& e, const QString& dataFolder, int hotLink) {
  // These forms take their text from the arguments or from other fields, never from the entry's
  // own field.
  switch (e.form) {
    case ValueForm::DataFolder: return dataFolder;
    case ValueForm::WrittenAsZero: return QStringLiteral("0");
    case ValueForm::IncludeParameters: return QString::number(s.includeParameters);
    case ValueForm::HotLink: return QString::number(hotLink);
    default: break;
  }
  // A monostate key is still written, with an empty value; only nullopt suppresses the line.
  return std::visit(Overload{
                        [](std::monostate) -> std::optional<QString> { return QString(); },
                        [&](QString Settings::*m) -> std::optional<QString> {
                          // A string equal to its default is left out of the file, so a later
                          // change of the default takes effect.
                          if (e.form == ValueForm::UnlessDefault && s.*m == Defaults().*m) return std::nullopt;
                          return s.*m;
                        },
                        [&](int Settings::*m) -> std::optional<QString> {
                          return QString::number(e.form == ValueForm::Minutes ? SecondsToMinutes(s.*m) : s.*m);
                        },
                        [&](qint64 Settings::*m) -> std::optional<QString> { return QString::number(s.*m); },
                        [&](WindowField w) -> std::optional<QString> { return QString::number((s.*w.rect).*w.part); },
                        [&](ColourField c) -> std::optional<QString> {
                          return ColourValueText(s.colours[std::size_t(c.slot)]);
                        },
                        [&](ReferenceField r) -> std::optional<QString> {
                          return s.externalReferences[std::size_t(r.index)];
                        },
                    },
                    e.field);
}

// Reads base0..base(count-1) and closes the gaps: MRUFile0="a", MRUFile1="", MRUFile2="b" gives
// ["a", "b"].
QStringList ReadNonEmpty(const PreferenceFile::Group& g, const char* base, int count) {
  QStringList out;
  for (int k = 0; k < count; ++k) {
    const QString v = g.text(NumberedKey(base, k), {});
    if (!v.isEmpty()) out << v;
  }
  return out;
}

void ReadList(const PreferenceFile::Group& g, SettingsList list, Settings& s) {
  switch (list) {
    case SettingsList::OpenFiles: {
      // A hand-edited count cannot make the loop run past the keys present.
      const int stored = ParseInt32(g.text(u"File Count", QStringLiteral("0")));
      // keyCount counts every key line in the group, "File Count" included, so it bounds the count
      // from above. For example, "File Count=500" with four key lines gives 4, and a negative
      // count gives 0.
      const int count = int(std::clamp<qint64>(stored, 0, g.keyCount()));
      s.openFilesString.clear();
      // Each entry is preceded by '\n', so the text begins with one. A missing "File n" adds an
      // empty entry, which OpenFileEntries drops when writing.
      for (int n = 1; n <= count; ++n) s.openFilesString += u'\n' + g.text(NumberedKey("File", n), {});
      s.fileCount = count;
      break;
    }
    case SettingsList::RecentFiles: s.recentFiles = ReadNonEmpty(g, "MRUFile", kRecentRead); break;
    case SettingsList::RecentSearches: s.findHistory = ReadNonEmpty(g, "FindWord", kRecentRead); break;
    case SettingsList::ExternalPrograms: {
      s.externalPrograms.clear();
      for (const QString& v : ReadNonEmpty(g, "Ext", kProgramsRead))
        s.externalPrograms.push_back(ParseProgramEntry(v));
      // Stored entries replace the defaults entirely; only when none are stored do the defaults
      // appear.
      if (s.externalPrograms.empty()) s.externalPrograms = DefaultExternalPrograms();
      break;
    }
    case SettingsList::NewFileText: {
      QString text;
      for (int n = 1; n <= kNewFileLines; ++n) {
        const QString v = g.text(NumberedKey("New file line", n), {});
        if (!v.isEmpty()) text += v + u'\n';
      }
      // Each kept line ends in '\n'. Empty lines in the file are dropped, so blank lines of the
      // header do not survive a load.
      s.newFileText = text.isEmpty() ? DefaultNewFileText() : text;
      break;
    }
  }
}

// Entries of the open-files text: empty fields and fields that would break
// the file's lines are left out.
QStringList OpenFileEntries(const QString& openFiles) {
  // SkipEmptyParts also drops the leading '\n' that ReadList puts before the first entry.
  QStringList out;
  for (const QString& e : openFiles.split(u'\n', Qt::SkipEmptyParts))
    if (!HasLineBreak(e)) out << e;
  return out;
}

// k counts only the items written, so the keys stay base0, base1, ... with no gap where an item is
// skipped.
void WriteNumbered(PreferenceWriter& w, const QStringList& items, const char* base) {
  int k = 0;
  for (const QString& v : items)
    if (!HasLineBreak(v)) w.key(NumberedKey(base, k++), v);
}

// Used both when writing "Ext" keys and when remapping the hot link, so the two always agree on
// which entries exist.
bool ProgramWritten(const ExternalProgramEntry& e) { return !e.menuText.isEmpty() && IsSingleLine(e); }

// The hot link's position among the written entries; 0 when its entry is
// not written or the index is outside the list.
int RemappedHotLink(const Settings& s) {
  const int i = CheckedProgramIndex(s.externalHotLink, s.externalPrograms);
  if (i < 0 || !ProgramWritten(s.externalPrograms[std::size_t(i)])) return 0;
  // Counts the written entries before it. With [A, B with no menu text, C] and the hot link on C
  // (index 2), C is written as Ext1 and the hot link is written as 1.
  return int(std::count_if(s.externalPrograms.begin(), s.externalPrograms.begin() + i, ProgramWritten));
}

void WriteList(PreferenceWriter& w, SettingsList list, const Settings& s) {
  switch (list) {
    case SettingsList::OpenFiles: {
      const QStringList files = OpenFileEntries(s.openFilesString);
      // The count is taken after filtering, so it matches the File1..n keys that follow.
      w.key(QStringLiteral("File Count"), files.size());
      for (int n = 1; n <= files.size(); ++n) w.key(NumberedKey("File", n), files[n - 1]);
      break;
    }
    case SettingsList::RecentFiles: WriteNumbered(w, s.recentFiles, "MRUFile"); break;
    case SettingsList::RecentSearches: WriteNumbered(w, s.findHistory, "FindWord"); break;
    case SettingsList::ExternalPrograms: {
      int k = 0;
      for (const ExternalProgramEntry& e : s.externalPrograms)
        if (ProgramWritten(e)) w.key(NumberedKey("Ext", k++), FormatProgramEntry(e));
      break;
    }
    case SettingsList::NewFileText: {
      // "No header in new file" empties the header of the run; the stored
      // one is kept for the file.
      const QString& text = s.newFileText.isEmpty() ? s.storedNewFileText : s.newFileText;
      const QStringList lines = text.split(u'\n');
      for (int n = 1; n <= std::min<qsizetype>(kNewFileLines, lines.size()); ++n)
        if (!lines[n - 1].isEmpty()) w.key(NumberedKey("New file line", n), lines[n - 1]);
      break;
    }
  }
}

}  // namespace

void ReadSettings(const PreferenceFile& f, const Desktop& desktop, Settings& s) {
  PreferenceFile::Group group;  // the layout starts with a group
  for (const LayoutEntry& e : SettingsLayout()) {
    switch (e.kind) {
      // Every key and list that follows is read from this group until the next Group entry.
      case LayoutEntry::Kind::Group: group = f.group(e.text); break;
      case LayoutEntry::Kind::Comment: break;
      case LayoutEntry::Kind::Key:
        // These two are never read: the data folder comes from the caller, and the parameters flag
        // is derived from "Default syntax" below.
        if (e.form == ValueForm::DataFolder || e.form == ValueForm::IncludeParameters) break;
        // A missing key leaves the field's value as it was, which is the default for a fresh
        // Settings.
        if (const auto v = group.value(e.text)) Store(s, e, *v);
        break;
      case LayoutEntry::Kind::List: ReadList(group, e.list, s); break;
    }
  }
  const auto windows = WindowFields();
  for (WindowRect Settings::*w : windows) {
    WindowRect& r = s.*w;
    // The main window's coordinates may stay negative. Every other window is first pulled to 0 or
    // more, then all are fitted to the desktop.
    if (w != &Settings::mainWindow) {
      r.x = std::max(r.x, 0);
      r.y = std::max(r.y, 0);
    }
    KeepOnDesktop(r, desktop);
  }
  // A syntax name ending in '_' turns the flag off; any other name turns it on.
  s.includeParameters = s.defaultSyntax.endsWith(u'_') ? 0 : 1;
  s.currentSyntaxName = s.defaultSyntax;
  // Fixed-width "YYYY/MM/DD" strings order the same as dates do, so "2023/08/24" resets the sets
  // and "2023/08/25" keeps them.
  if (s.lastBuildDate < QLatin1String(kCharacterSetDate)) {
    s.separatorSymbols = Defaults().separatorSymbols;
    s.validWordCharacters = Defaults().validWordCharacters;
  }
  // For example, 50 becomes 39 and 2 becomes 5.
  s.maxTabs = std::clamp(s.maxTabs, kMinTabs, kMaxTabs);
  // Indents are made of this many blanks; below 1 it is taken as 1 where used.
  s.tabSize = std::min(s.tabSize, kLargestTabSize);
  // Keeps the loaded header, so WriteList still saves it when newFileText is emptied during the
  // run.
  s.storedNewFileText = s.newFileText;
}

// A missing group leaves the folder empty and the list holding only the not-installed entry.
void ReadRavolt(const PreferenceFile& f, Settings& s) {
  const PreferenceFile::Group g = f.group(u"Ravolt startup");
  s.ravoltFolder = g.text(u"Ravolt folder", {});
  s.ravoltPrograms.clear();
  for (const QString& v : ReadNonEmpty(g, "Ravolt", kProgramsRead)) s.ravoltPrograms.push_back(ParseProgramEntry(v));
  if (s.ravoltPrograms.empty()) s.ravoltPrograms.push_back(NotInstalledEntry());
}

// Each file is parsed and dropped within the statement; s starts from the defaults. Empty bytes
// give an empty file, so every key keeps its default.
Settings LoadSettingsFrom(QByteArrayView prefs, QByteArrayView ravolt, const Desktop& desktop) {
  Settings s;
  ReadSettings(PreferenceFile::Parse(prefs), desktop, s);
  ReadRavolt(PreferenceFile::Parse(ravolt), s);
  return s;
}

// Takes the name of the last group declared before the open-files list in the layout.
QByteArray WithOpenFilesOf(QByteArrayView prefs, const Settings& s) {
  QString group;
  for (const LayoutEntry& e : SettingsLayout()) {
    if (e.kind == LayoutEntry::Kind::Group) group = e.text;
    if (e.kind == LayoutEntry::Kind::List && e.list == SettingsList::OpenFiles) break;
  }
  PreferenceWriter w;
  // The writer holds only that group, which is what WithGroupReplaced expects from its section
  // argument.
  w.group(group);
  WriteList(w, SettingsList::OpenFiles, s);
  return WithGroupReplaced(prefs, group, w);
}

QByteArray SaveSettingsBytes(const Settings& s, const QString& dataFolder) {
  PreferenceWriter w;
  // Worked out once before the walk, because it depends on which program entries WriteList will
  // leave out.
  const int hotLink = RemappedHotLink(s);
  for (const LayoutEntry& e : SettingsLayout()) {
    switch (e.kind) {
      case LayoutEntry::Kind::Group: w.group(e.text); break;
      case LayoutEntry::Kind::Comment: w.comment(e.text); break;
      case LayoutEntry::Kind::Key:
        if (const auto v = ValueText(s, e, dataFolder, hotLink)) w.key(e.text, *v);
        break;
      case LayoutEntry::Kind::List: WriteList(w, e.list, s); break;
    }
  }
  return w.bytes();
}

}  // namespace vendle
