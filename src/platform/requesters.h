// What a requester is asked and answers: the buttons of a question, a file,
// font or colour request, the print choices. The requesters themselves
// (platform/ui/requesters.h) are the toolkit's.
#pragma once

#include <QString>
#include <QStringList>

namespace vendle {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// A file pattern list as the program writes it ("Basic (*.bas)|*.bas|All files (*.*)|*.*").
struct FileRequest {
  QString title;
  QString initialPath;  // folder, or folder + name
  QString patterns;
  int patternIndex = 0;
};

struct FontChoice {
  QString name;
  int size = 0;
};

// A requester that opens over a window of the program other than the main
// window: that window's number, and the screen position of its top left.
struct RequesterPlace {
  int window = 0;
  int x = 0;
  int y = 0;
};

// What a script chooses in the print requester; the Qt requester lets the
// user set up the printer itself.
// The pages of a job the print dialog keeps for itself: all, odd or even.
enum class PageSet { All, Odd, Even };

struct PrintChoice {
  int copies = 1;
  int fromPage = 0;  // 0: all pages
  int toPage = 0;
  QString pageList;     // pages and ranges, "1,3,5-6"; before fromPage and toPage
  QString outputFile;   // a PDF file instead of a printer, when set
  QString printerName;  // the chosen printer; empty: the default one
  PageSet pageSet = PageSet::All;
};

// "Basic (*.bas)|*.bas|All files (*.*)|*.*" -> Qt name filters
// {"Basic (*.bas)", "All files (*)"}: the texts stay, the patterns are taken
// from the odd fields and "*.*" becomes "*" (which also matches names
// without a dot).
QStringList ConvertPatternList(const QString& patterns);

}  // namespace vendle
