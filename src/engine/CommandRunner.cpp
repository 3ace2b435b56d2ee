#include "engine/CommandRunner.h"

#include "engine/FailureText.h"
#include "platform/Services.h"

#include <QStringDecoder>

namespace CleanerService {
namespace {

// Nothing unless every byte is well-formed UTF-8; the text is otherwise kept exactly, a leading byte
// order mark included.
std::optional<QString> strictUtf8(const std::string& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString CommandResult::combinedOutput() const
{
    // An empty result means that the tool printed nothing readable and no start error was
    // recorded.
    if (output.isEmpty())
        return launchError;
    if (launchError.isEmpty())
        return output;
    return output + QLatin1Char('\n') + launchError;
}

std::optional<QString> outputText(const platform::ProcessOutcome& outcome)
{
    if (!outcome.started || outcome.status != 0)
        return std::nullopt;
    return strictUtf8(outcome.output);
}

std::optional<QString> commandOutput(const std::string& path, const std::vector<std::string>& arguments)
{
    // Error output is discarded here so that warnings can't mix with text that callers parse.
    return outputText(platform::services().runProcess(path, arguments, platform::ErrorStream::discard));
}

CommandResult commandResult(const std::string& path, const std::vector<std::string>& arguments)
{
    const auto outcome =
        platform::services().runProcess(path, arguments, platform::ErrorStream::mergeWithOutput);
    if (!outcome.started)
        return {-1, QString(), failureText(outcome.startError)};
    return {int32_t(outcome.status), strictUtf8(outcome.output).value_or(QString()), QString()};
}

} // namespace CleanerService
