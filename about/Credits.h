#pragma once

#include <QString>

// The About window's fixed wording and its two contact addresses, kept together
// so that a change of maker or address touches this file alone.
namespace about::credits {

inline const QString kProductTitle = QStringLiteral("Quillmere MP3 Player");

// Each notice is one line that fits its label in the default font.
inline const QString kCopyrightNotice = QStringLiteral("\u00A9 2026 Quillmere Software");
inline const QString kProgrammerCredit = QStringLiteral("Programmed by Quillmere Software");
inline const QString kBetaTestingCredit = QStringLiteral("Beta tested by Quillmere Software");

// Mail links: a click on the copyright notice writes to the first address, a
// click on the programmer credit to the second. Both are on a reserved example
// domain, so no real mailbox receives test mail.
inline const QString kCopyrightAddress = QStringLiteral("copyright@quillmere.example");
inline const QString kProgrammerAddress = QStringLiteral("programmer@quillmere.example");

}  // namespace about::credits
