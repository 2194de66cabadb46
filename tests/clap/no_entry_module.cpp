// A library that exports no clap_entry: the loader must refuse it.
extern "C" {
__attribute__((visibility("default"))) int trovane_not_a_plugin = 1;
}
