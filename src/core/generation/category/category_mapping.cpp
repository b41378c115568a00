/*
 * Turns one item's CategoryData into the record's category fields and logs the step.
 * ResolveCategoryProperties loads the data unless a category is still to be chosen, then calls
 * map_category_properties. That builds one CategoryLookup over the data, collects sale values and
 * resolves the property list through it, and writes the joined texts into the record.
 */
#include "core/generation/category/category_mapping.h"

#include "core/generation/category/category_data.h"
#include "core/generation/category/category_log.h"
#include "core/generation/category/category_lookup.h"
#include "core/generation/category/category_options.h"
#include "core/generation/category/property_resolution.h"
#include "core/generation/category/sale_values.h"

namespace tovrel::generation {

std::string category_done_log_line(int worker, int row, int total) {
    return log_text(CategoryLog::Done, {worker, row, total});
}

void map_category_properties(ItemContext& work, const OptionsSnapshot& options,
                             const std::function<std::string()>& random_pid) {
    CategoryLookup category(work.category_data);
    std::string prop_alias;
    // Items built from data take their sale values from the work, others from the page markup. The
    // prop_alias handed to the collector leads the record's propAlias.
    const std::string sale_values =
        work.from_data ? collect_data_sale_values(work.sale_values, category, options, prop_alias)
                       : collect_sale_values(work.page, work.mall, category, options, prop_alias);
    const ResolvedProperties resolved =
        resolve_property_list(work.property_list, work.page, work.mall, category, options,
                              random_pid ? random_pid : random_custom_pid);

    ItemRecord& record = work.result.record;
    record.cateProps = sale_values + resolved.property_list;
    record.propAlias = prop_alias + resolved.prop_alias;
    record.inputPids = input_pids_text(resolved.inputs);
    record.inputValues = input_values_text(resolved.inputs);
    // The drops run after the fields are composed, so they clear the finished texts.
    if (option_on(options, &OptionControls::drop_sale_properties)) {
        record.skuProps.clear();
    }
    if (option_on(options, &OptionControls::drop_property_aliases)) {
        record.propAlias.clear();
    }
}

void ResolveCategoryProperties(const ItemJob& job, ItemContext& work) {
    const CategorySources sources{job.web, job.home, job.category_answers};
    // Data that names no leaf category has none to look up: its values all become aliases.
    if (!work.result.category_to_choose)
        work.category_data = LoadCategoryData(sources, work.result.record.cid, job.num_id);
    map_category_properties(work, job.options);
    // A stop cancels the category's requests; the item is given up, not mapped.
    if (job.control.halted()) {
        return;
    }
    const std::string& failure = work.result.reason;
    if (failure.empty()) {
        job.log.write(CategoryLog::Done, {job.worker, job.row, job.total});
    } else {
        job.log.write(CategoryLog::Failed, {job.worker, job.row, job.total, failure});
    }
}

}  // namespace tovrel::generation
