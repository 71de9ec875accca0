#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// Starts another program without a shell and without waiting for it.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // False when the program could not be started.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class QtProgramStarter final : public ProgramStarter {
 public:
  bool startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace forms
