// What screen readers read of a help page: its text with table cells apart
// by tabs and rows by line ends (the toolkit's own interface gives the
// document's frame marks), and which link Tab has framed.
#pragma once

class QTextBrowser;

namespace vendle {

// Gives `browser` the page's own accessible interface; before anything
// asks for its interface.
void ReadHelpPageToAssistiveTools(QTextBrowser* browser);

// Tells assistive tools, while one is active, of the link that has the
// focus frame of `browser` (its selection).
void TellFocusedLink(QTextBrowser* browser);

}  // namespace vendle
