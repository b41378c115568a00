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

void map_category_properties(std::string_view category_data, const ItemContext& item,
                             const OptionsSnapshot* options, ItemRecord& record,
                             const std::function<std::string()>& random_pid) {
    CategoryLookup category(category_data);
    std::string prop_alias;
    const std::string sale_values =
        collect_sale_values(item.page, item.mall, category, options, prop_alias);
    const ResolvedProperties resolved =
        resolve_property_list(item.property_list, item.page, item.mall, category, options,
                              random_pid ? random_pid : random_custom_pid);

    record.cateProps = sale_values + resolved.property_list;
    record.propAlias = prop_alias + resolved.prop_alias;
    record.inputPids = input_pids_text(resolved.inputs);
    record.inputValues = input_values_text(resolved.inputs);
    if (option_on(options, &OptionControls::drop_sale_properties)) {
        record.skuProps.clear();
    }
    if (option_on(options, &OptionControls::drop_property_aliases)) {
        record.propAlias.clear();
    }
}

std::string ResolveCategoryProperties(const ItemJob& job, const ItemContext& item,
                                      ItemRecord& record, std::string_view failure) {
    const CategorySources sources{job.web, job.home, job.category_answers};
    std::string category_data = LoadCategoryData(sources, record.cid, job.id);
    map_category_properties(category_data, item, job.options, record);
    // A stop cancels the category's requests; the item is given up, not mapped.
    if (job.control.halted()) {
        return category_data;
    }
    if (failure.empty()) {
        job.log.write(CategoryLog::Done, {job.worker, job.row, job.total});
    } else {
        job.log.write(CategoryLog::Failed, {job.worker, job.row, job.total, failure});
    }
    return category_data;
}

}  // namespace tovrel::generation
