# bash completion of spoolctl: its commands, their words, and the spool
# file names of the jobs in the running machine's queue.

_spoolctl_jobs() {
    # The FILE column of `spoolctl jobs`, the header and the marker left out.
    spoolctl jobs 2>/dev/null | awk 'NR > 1 && $3 ~ /^sw[0-9]/ { print $3 }'
}

_spoolctl() {
    local cur prev words cword
    _init_completion 2>/dev/null || {
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD-1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    }
    local commands="print jobs job hold release schedule quit printer break screenshot requester
        menu type filerequester key click drag gadgets screen workbench exchange windows --help --version"
    if [ "$cword" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    case ${words[1]} in
    print)
        case $prev in
        --name | --unit) return ;;
        --device) COMPREPLY=($(compgen -W "parallel.device serial.device spool.device" -- "$cur")) ;;
        *)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--name --raw --device --unit" -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        esac
        ;;
    jobs) [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "--json" -- "$cur")) ;;
    job)
        if [ "$cword" -eq 2 ]; then
            COMPREPLY=($(compgen -W "$(_spoolctl_jobs)" -- "$cur"))
        elif [ "$cword" -eq 3 ]; then
            COMPREPLY=($(compgen -W "remove up down activate pause lock unlock duplicate copies rename" -- "$cur"))
        fi
        ;;
    schedule) [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "cancel" -- "$cur")) ;;
    printer)
        COMPREPLY=($(compgen -W "--device --unit online offline busy paperout slow= query noquery" -- "$cur"))
        ;;
    break)
        [ "$cword" -eq 3 ] && COMPREPLY=($(compgen -W "C D E F" -- "$cur"))
        ;;
    key)
        [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "$(spoolctl key 2>/dev/null | sed 's/^keys: //')" -- "$cur"))
        ;;
    screenshot) COMPREPLY=($(compgen -f -- "$cur")) ;;
    requester) [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "answer" -- "$cur")) ;;
    filerequester) [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "answer cancel" -- "$cur")) ;;
    screen) [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "size" -- "$cur")) ;;
    workbench)
        [ "$cword" -eq 2 ] &&
            COMPREPLY=($(compgen -W "icons drop dropon open snapshot tool close reopen" -- "$cur"))
        ;;
    exchange)
        [ "$cword" -eq 2 ] && COMPREPLY=($(compgen -W "show hide enable disable kill" -- "$cur"))
        ;;
    esac
}
complete -F _spoolctl spoolctl
