# The fuzz script's own rules, sourced from the tree by bash.
target_compile_definitions(fuzz_tests PRIVATE TOVREL_FUZZ_FINDINGS="${PROJECT_SOURCE_DIR}/scripts/fuzz_findings.sh")
