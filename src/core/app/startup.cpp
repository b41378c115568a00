#include "core/app/startup.h"

#include <utility>

#include "core/app/update_notice.h"
#include "core/platform/processor_affinity.h"
#include "core/settings/settings.h"

namespace tovrel::app {

void SettingsOverrides::apply(Settings& values) const {
    if (import_folder)
        values.import_folder = *import_folder;
    if (request_delay_ms)
        values.request_delay_ms = *request_delay_ms;
    if (proxy)
        values.proxy = *proxy;
}

StartupResult run_startup(const std::filesystem::path& home, const web::WebContext& context,
                          Ui& ui) {
    StartupResult result;
    // A settings file that cannot be made is read key by key with every fallback later.
    settings::ensure_settings_file(home);

    auto pool = web::load_credential_pool(context, context.endpoints, &result.pool_failure);
    if (!pool) {
        ui.show_message(kPoolFailedTitle, kPoolFailedText);
        return result;
    }
    result.pool = std::move(*pool);
    result.outcome = StartupOutcome::Ready;

    // Every thread of the process, the run's workers included, shares this one processor; the
    // workers overlap their waits on the network. A refusal changes nothing else.
    platform::confine_to_first_processor();

    if (update_available(result.pool)) {
        ui.show_message(kUpdateNoticeTitle, kUpdateNoticeText);
        result.update_notice = true;
    }
    return result;
}

}  // namespace tovrel::app
