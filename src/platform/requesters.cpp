/*
 * Turns the program's pipe-separated pattern list into Qt name filters, one filter for each label
 * and pattern pair.
 */
#include "platform/requesters.h"

namespace vendle {

QStringList ConvertPatternList(const QString& patterns) {
  QStringList out;
  const QStringList fields = patterns.split(u'|');
  // Fields come in pairs; a trailing label with no pattern field after it is dropped.
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    QString label = fields[i];
    QStringList globs = fields[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& g : globs) {
      g = g.trimmed();
      if (g == u"*.*") g = QStringLiteral("*");
    }
    // Qt reads the patterns from the brackets of the label: rebuild them.
    const qsizetype open = label.indexOf(u'(');
    const QString name = (open >= 0 ? label.left(open) : label).trimmed();
    out.append(name + " (" + globs.join(u' ') + ")");
  }
  // A list with no pair at all, such as "*.bas", becomes a single filter of its own trimmed text.
  if (out.isEmpty() && !patterns.isEmpty()) {
    QString g = patterns.trimmed();
    out.append(g == u"*.*" ? QStringLiteral("*") : g);
  }
  return out;
}

}  // namespace vendle
