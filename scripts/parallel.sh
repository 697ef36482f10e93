# Runs named jobs side by side, each into its own log, then prints each log in
# turn and fails if any job failed. Sourced by the build and test scripts.
#   jobs_start NAME COMMAND [ARG ...]   (any number of times)
#   jobs_wait                           prints the logs; non-zero if a job failed
job_names=()
job_pids=()
job_logs=()
job_dir=$(mktemp -d)
trap 'rm -rf "$job_dir"' EXIT

jobs_start() {
    local name=$1
    shift
    local log="$job_dir/${#job_names[@]}.log"
    ("$@") >"$log" 2>&1 &
    job_names+=("$name")
    job_pids+=($!)
    job_logs+=("$log")
}

jobs_wait() {
    local i status failed=0
    for i in "${!job_pids[@]}"; do
        status=0
        wait "${job_pids[$i]}" || status=$?
        echo "== ${job_names[$i]}"
        cat "${job_logs[$i]}"
        if [ $status -ne 0 ]; then
            echo "== ${job_names[$i]}: FAILED (exit $status)"
            failed=1
        fi
    done
    job_names=()
    job_pids=()
    job_logs=()
    return $failed
}
